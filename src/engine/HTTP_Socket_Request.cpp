// Turning the claimed row into one request on the HTTP client.
#include "engine/HTTP_Socket.h"

#include <QStringBuilder>

#include "base/Failure.h"
#include "engine/ReplyText.h"

using ferrovane::guarded;
using ferrovane::notNil;

void HTTP_Socket::HTTP_Retrieve()
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_Retrieve (method)"), [&] {
        Trace("HTTP_Retrieve", QStringLiteral("IN"));
        HTTP_Buffer.clear();
        if (Prefs_HeadBeforeGet == 1) {
            HTTP_Get(CurrentCommand);
        } else {
            CurrentCommand = QStringLiteral("GET");
            HTTP_Get(QStringLiteral("GET"));
        }
        Trace("HTTP_Retrieve", QStringLiteral("OUT"));
    });
}

// The request goes to the row's own URL: its scheme, host, port, directory and file.
void HTTP_Socket::HTTP_Get(const QString& method)
{
    guarded(
        QStringLiteral("[HTTP_Socket] HTTP_Get (method)"),
        [&] {
            Trace("HTTP_Get", QStringLiteral("IN"));
            // The last reply is over, also when its status sent the connection on: its bytes
            // leave the buffer figure before this request reports.
            m_replyInHand = 0;
            auto& h = *notNil(InterfaceHandler);
            h.Send_UpdateProgress(u'[' % QString::number(QueueIndex) % u'/'
                                  % QString::number(h.Send_GetListCount()) % QLatin1StringView("]  ") % method
                                  % u' ' % (CurrentPath.isEmpty() ? CurrentURL : CurrentPath));
            h.Send_UpdateDocumentIcon(CurrentContentHeader, CurrentPath);
            h.Send_UpdateProgress(u'[' % IdText() % QLatin1StringView("] Connect: ")
                                  % CurrentHost % CurrentURL % CurrentPath);
            ApplyClientSettings();
            // The connection is made with the request: the log names the request, and a failure
            // has a line of its own.
            const QString url = PageURL();
            if (Prefs_LogTransactions == 1)
                HTTP_Log(method + u' ' + url);
            Send(method, url, 60);
            Trace("HTTP_Get", QStringLiteral("OUT"));
        },
        ferrovane::CatchUnsupported::Yes);
}

void HTTP_Socket::ApplyClientSettings()
{
    if (!Prefs_UserAgent.isEmpty())
        SetRequestHeader("User-Agent", Prefs_UserAgent.toUtf8());
    if (Prefs_UseProxy == 1 && !Prefs_ProxyServer.trimmed().isEmpty() && Prefs_ProxyPort > 0
        && Prefs_ProxyPort <= 65535)
        SetHttpProxy(Prefs_ProxyServer.trimmed(), quint16(Prefs_ProxyPort), Prefs_ProxyUserID,
                     Prefs_ProxyPassword);
    else
        ClearProxy();
}
