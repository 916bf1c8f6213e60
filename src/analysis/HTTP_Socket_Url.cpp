// The connection's URL parts and link-text functions.
#include "engine/HTTP_Socket.h"

#include "analysis/UrlParsing.h"
#include "base/Failure.h"

using ferrovane::guarded;
using ferrovane::placeText;
namespace analysis = ferrovane::analysis;

// Gives the connection its URL functions, each handing its work to the analysis namespace.
// Link_Resolve alone changes the connection, spreading the parts of one parsed URL over its
// fields; the others return a text and touch no member.
void HTTP_Socket::Link_Resolve(const QString& url)
{
    guarded(placeText("HTTP_Socket", "Link_Resolve"), [&] {
        const analysis::UrlParts parts = analysis::resolveUrl(url);
        // The parse is complete before the first assignment, so if resolveUrl throws, all six
        // fields keep their values.
        CurrentProtocol = parts.protocol;
        CurrentHost = parts.host;
        CurrentPort = parts.port;
        CurrentURL = parts.directory;
        CurrentPath = parts.file;
        Session_URL = parts.session;
    });
}

QString HTTP_Socket::Link_GetBaseHref(const QString& url)
{
    return guarded(QStringLiteral("[HTTP_Socket] Link_GetBaseHref (Method)"), [&] { return analysis::baseHref(url); });
}

// Runs outside guarded, as Link_Encode does, so an exception goes straight to the caller.
QString HTTP_Socket::Link_Decode(const QString& text)
{
    return analysis::decodeLink(text);
}

QString HTTP_Socket::Link_Encode(const QString& text)
{
    return analysis::encodeLink(text);
}

QString HTTP_Socket::Link_Wash(const QString& text)
{
    return guarded(placeText("HTTP_Socket", "Link_Wash"), [&] { return analysis::washLink(text); });
}

QString HTTP_Socket::Link_RemoveStartingChars(const QString& text, const QString& prefix)
{
    return guarded(QStringLiteral("[HTTP_Socket] Link_RemoveStartingChars (event)"),
                   [&] { return analysis::removeStartingChars(text, prefix); });
}
