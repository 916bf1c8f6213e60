// The four crawl logs: connection, contents, links and cookies, one file per kind and day, kept
// open and buffered while a crawl runs. A log that cannot be written loses the entry and the
// crawl goes on.
#include "engine/HTTP_Socket.h"

#include "analysis/UrlParsing.h"
#include "base/Failure.h"
#include "base/LogFiles.h"
#include "base/LogHost.h"
#include "engine/ReplyText.h"
#include "platform/Clock.h"

using ferrovane::guarded;
// Control characters as %XX, so a logged URL or host stays on its line.
using ferrovane::analysis::encodeControlCharacters;

namespace {

void append(const ferrovane::FolderItem& folder, const char* stem, const QDateTime& when,
            const QByteArray& record)
{
    if (folder.isNil())
        return;
    const ferrovane::FolderItem file = folder.child(
        ferrovane::dailyLogName(QLatin1String(stem), when.date()));
    if (file.isNil())
        return;
    ferrovane::LogFiles::instance().append(file.path(), record);
}

} // namespace

void HTTP_Socket::HTTP_Log(const QString& message)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_Log (method)"), [&] {
        const QDateTime now = ferrovane::platform::now();
        QString line;
        if (!message.isEmpty()) {
            // Written for every step of every request: built in place.
            line.reserve(40 + CurrentHost.size() + message.size());
            line.append(u'[').append(ferrovane::engine::paddedId(id)).append(QLatin1String("] "));
            ferrovane::appendLogTime(line, now);
            line.append(QLatin1String(" [")).append(CurrentHost);
            if (CurrentPort != 0)
                line.append(u':').append(QString::number(CurrentPort));
            line.append(QLatin1String("] ")).append(message);
        }
        append(ferrovane::logHost().Folder_ConnectionLogs, "Connection Log ", now,
               (encodeControlCharacters(line) + u'\n').toUtf8());
    });
}

void HTTP_Socket::HTTP_LogFullContents(const QByteArray& text)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_LogFullContents (method)"), [&] {
        append(ferrovane::logHost().Folder_Contents, "Contents ", ferrovane::platform::now(), text);
    });
}

void HTTP_Socket::HTTP_LogLinks(const QString& url)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_LogLinks (method)"), [&] {
        append(ferrovane::logHost().Folder_Links, "Links ", ferrovane::platform::now(),
               (encodeControlCharacters(url) + u'\n').toUtf8());
    });
}

// The line is host, TAB, cookie; the TAB is the separator, control characters elsewhere are
// written encoded.
void HTTP_Socket::HTTP_LogCookies(const QString& line)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_LogCookies (method)"), [&] {
        const qsizetype tab = line.indexOf(u'\t');
        const QString safe = tab < 0 ? encodeControlCharacters(line)
                                     : encodeControlCharacters(line.left(tab)) + u'\t'
                                           + encodeControlCharacters(line.mid(tab + 1));
        append(ferrovane::logHost().Folder_Cookies, "Cookies ", ferrovane::platform::now(),
               (safe + u'\n').toUtf8());
    });
}
