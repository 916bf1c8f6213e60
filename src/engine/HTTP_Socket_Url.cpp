// The connection's URL parts and link-text functions.
#include "engine/HTTP_Socket.h"

#include "analysis/UrlParsing.h"
#include "base/Failure.h"
#include "engine/ReplyText.h"

using ferrovane::guarded;
using ferrovane::placeText;
namespace analysis = ferrovane::analysis;

void HTTP_Socket::Link_Resolve(const QString& url)
{
    ferrovane::guardedMethod("HTTP_Socket", "Link_Resolve", [&] {
        Trace("Link_Resolve", QStringLiteral("IN"));
        const analysis::UrlParts parts = analysis::resolveUrl(url);
        CurrentProtocol = parts.protocol;
        CurrentHost = parts.host;
        CurrentPort = parts.port;
        CurrentURL = parts.directory;
        CurrentPath = parts.file;
        // The page address filed with each address found on the page: the whole URL, so that it
        // can be opened and two services of one host are told apart. When it reads as the URL
        // given, it shares that text (the queue row's) instead of a copy per page.
        const QString page = PageURL();
        Session_URL = page == url ? url : page;
        m_pageAddress.url = Session_URL;
        Trace("Link_Resolve", QStringLiteral("OUT"));
    });
}

namespace {

// Equal texts, told cheaply when they share their characters.
bool identical(const QString& a, const QString& b)
{
    return a.isSharedWith(b) || a == b;
}

} // namespace

QString HTTP_Socket::PageURL() const
{
    PageAddress& c = m_pageAddress;
    if (c.url.isNull() || c.port != CurrentPort || !identical(c.file, CurrentPath)
        || !identical(c.directory, CurrentURL) || !identical(c.host, CurrentHost)
        || !identical(c.protocol, CurrentProtocol)) {
        QString url;
        url.reserve(CurrentProtocol.size() + CurrentHost.size() + 8 + CurrentURL.size() + CurrentPath.size());
        url.append(CurrentProtocol).append(CurrentHost);
        if (CurrentPort != 0)
            url.append(u':').append(QString::number(CurrentPort));
        url.append(CurrentURL).append(CurrentPath);
        c = {CurrentProtocol, CurrentHost, CurrentPort, CurrentURL, CurrentPath, std::move(url)};
    }
    return c.url;
}

const QString& HTTP_Socket::IdText() const
{
    if (m_idTextOf != id || m_idText.isNull()) {
        m_idText = ferrovane::engine::paddedId(id);
        m_idTextOf = id;
    }
    return m_idText;
}

QString HTTP_Socket::Link_Encode(const QString& text)
{
    Trace("Link_Encode", QStringLiteral("IN"));
    const QString encoded = analysis::encodeLink(text);
    Trace("Link_Encode", QStringLiteral("OUT"));
    return encoded;
}

QString HTTP_Socket::Link_Wash(const QString& text)
{
    return ferrovane::guardedMethod("HTTP_Socket", "Link_Wash", [&] {
        Trace("Link_Wash", QStringLiteral("IN"));
        const QString washed = analysis::washLink(text);
        Trace("Link_Wash", QStringLiteral("OUT"));
        return washed;
    });
}

QString HTTP_Socket::Link_RemoveStartingChars(const QString& text, const QString& prefix)
{
    return guarded(QStringLiteral("[HTTP_Socket] Link_RemoveStartingChars (event)"), [&] {
        Trace("Link_RemoveStartingChars", QStringLiteral("IN"));
        const QString rest = analysis::removeStartingChars(text, prefix);
        Trace("Link_RemoveStartingChars", QStringLiteral("OUT"));
        return rest;
    });
}
