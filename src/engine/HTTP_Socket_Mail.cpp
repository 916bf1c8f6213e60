// The connection's page cleaning and e-mail extraction.
#include "engine/HTTP_Socket.h"

#include "analysis/PageText.h"
#include "base/Failure.h"

using ferrovane::guarded;
using ferrovane::notNil;
using ferrovane::placeText;
namespace analysis = ferrovane::analysis;

// Cleans a page's text and gathers the mail addresses in it. Mail_Extract passes each address it
// finds to Mail_File, which Page_Apply also calls for addresses the page analysis has already
// found. Mail_File reports with the current Session_URL, CurrentPageTitle and QueueIndex, so the
// page's title must be set and its own request state be current before either runs.
QString HTTP_Socket::HTTP_CleanHTML(const QString& html)
{
    Trace("HTTP_CleanHTML", QStringLiteral("IN"));
    const QString cleaned = analysis::cleanPageText(html, LineBreak);
    Trace("HTTP_CleanHTML", QStringLiteral("OUT"));
    return cleaned;
}

void HTTP_Socket::Mail_Extract(const QString& html)
{
    ferrovane::guardedMethod("HTTP_Socket", "Mail_Extract", [&] {
        Trace("Mail_Extract", QStringLiteral("IN"));
        analysis::extractMailAddresses(html, [this](const QString& address) { Mail_File(address); });
        Trace("Mail_Extract", QStringLiteral("OUT"));
    });
}

void HTTP_Socket::Mail_File(const QString& address)
{
    auto& h = *notNil(InterfaceHandler);
    // An address the session finds invalid never reaches the duplicate test.
    if (h.Send_isEmailValid(address, Session_URL, CurrentPageTitle, QueueIndex))
        h.Send_isEmailDuplicate(address, Session_URL, CurrentPageTitle);
}

bool HTTP_Socket::Mail_ValidLine(const QString& line)
{
    return ferrovane::guardedMethod("HTTP_Socket", "Mail_ValidLine", [&] {
        Trace("Mail_ValidLine", QStringLiteral("IN"));
        const bool valid = analysis::isMailTextLine(line);
        Trace("Mail_ValidLine", QStringLiteral("OUT"));
        return valid;
    });
}
