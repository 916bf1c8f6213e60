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

// The day's file of a log folder, named again only when the folder or the day changes: a crawl
// writes several lines for every page.
struct DailyFile {
    QString folder;
    QDate day;
    ferrovane::FolderItem file;
};

const ferrovane::FolderItem& dailyFile(DailyFile& cache, const ferrovane::FolderItem& folder,
                                       const char* stem, const QDate& day)
{
    if (cache.day != day || cache.folder != folder.path() || cache.file.isNil()) {
        cache.folder = folder.path();
        cache.day = day;
        cache.file = folder.child(ferrovane::dailyLogName(QLatin1String(stem), day));
    }
    return cache.file;
}

void append(DailyFile& cache, const ferrovane::FolderItem& folder, const char* stem, const QDateTime& when,
            const QByteArray& record)
{
    if (folder.isNil())
        return;
    const ferrovane::FolderItem& file = dailyFile(cache, folder, stem, when.date());
    if (file.isNil())
        return;
    ferrovane::LogFiles::instance().append(file.path(), record);
}

// The time stamp of a connection log line, made again only when the second changes.
struct LineTime {
    QDate day;
    int second = -1;
    QString text;
};

const QString& lineTime(LineTime& cache, const QDateTime& when)
{
    const QDate day = when.date();
    const int second = when.time().msecsSinceStartOfDay() / 1000;
    if (cache.second != second || cache.day != day) {
        cache.text.clear();
        ferrovane::appendLogTime(cache.text, when);
        cache.day = day;
        cache.second = second;
    }
    return cache.text;
}

} // namespace

void HTTP_Socket::HTTP_Log(const QString& message)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_Log (method)"), [&] {
        // Written for every step of every request: the file and the stamp are kept, the line
        // built once.
        thread_local DailyFile file;
        thread_local LineTime stamp;
        const QDateTime now = ferrovane::platform::now();
        QString line;
        if (!message.isEmpty()) {
            const QString& place = HTTP_LogPlace();
            line.reserve(32 + place.size() + message.size());
            line.append(u'[').append(IdText()).append(QLatin1String("] "));
            line.append(lineTime(stamp, now));
            // Only the host and the message may hold control characters; the encoding returns
            // the message itself when it holds none.
            line.append(place).append(encodeControlCharacters(message));
        }
        line.append(u'\n');
        append(file, ferrovane::logHost().Folder_ConnectionLogs, "Connection Log ", now, line.toUtf8());
    });
}

const QString& HTTP_Socket::HTTP_LogPlace()
{
    // Each row's host is a text of its own, so the host is compared, not its place.
    LogPlace& c = m_logPlace;
    if (c.text.isNull() || c.port != CurrentPort || c.host != CurrentHost) {
        c.host = CurrentHost;
        c.port = CurrentPort;
        QString text = QLatin1String(" [") + CurrentHost;
        if (CurrentPort != 0)
            text.append(u':').append(QString::number(CurrentPort));
        c.text = encodeControlCharacters(text.append(QLatin1String("] ")));
    }
    return c.text;
}

void HTTP_Socket::HTTP_LogFullContents(const QByteArray& text)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_LogFullContents (method)"), [&] {
        thread_local DailyFile file;
        append(file, ferrovane::logHost().Folder_Contents, "Contents ", ferrovane::platform::now(), text);
    });
}

void HTTP_Socket::HTTP_LogLinks(const QString& url)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_LogLinks (method)"), [&] {
        thread_local DailyFile file;
        append(file, ferrovane::logHost().Folder_Links, "Links ", ferrovane::platform::now(),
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
        thread_local DailyFile file;
        append(file, ferrovane::logHost().Folder_Cookies, "Cookies ", ferrovane::platform::now(),
               (safe + u'\n').toUtf8());
    });
}
