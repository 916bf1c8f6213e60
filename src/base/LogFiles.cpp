#include "base/LogFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace ferrovane {

QString dailyLogName(QLatin1String stem, const QDate& day)
{
    // Every line of a crawl's logs names its file: the day is formatted once a day.
    thread_local QDate formatted;
    thread_local QString dayText;
    if (day != formatted) {
        dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
        formatted = day;
    }
    return stem + dayText + QStringLiteral(".log");
}

void appendLogTime(QString& line, const QDateTime& when)
{
    const auto two = [&line](int n) { line.append(QChar(u'0' + n / 10 % 10)).append(QChar(u'0' + n % 10)); };
    const QDate date = when.date();
    const QTime time = when.time();
    line.append(QString::number(date.month())).append(u'/').append(QString::number(date.day())).append(u' ');
    two(time.hour());
    line.append(u':');
    two(time.minute());
    line.append(u':');
    two(time.second());
}

namespace {
// A buffer is written once it holds this much, without waiting for the second to pass.
constexpr qsizetype kFlushBytes = 256 * 1024;
constexpr int kFlushPeriodMs = 1000;
} // namespace

LogFiles& LogFiles::instance()
{
    static LogFiles logs;
    return logs;
}

LogFiles::~LogFiles()
{
    const std::lock_guard lock(m_mutex);
    closeLocked();
}

fileio::AppendResult LogFiles::append(const QString& path, const QByteArray& bytes)
{
    std::unique_lock lock(m_mutex);
    if (m_holders == 0) {
        lock.unlock();
        return fileio::appendToFile(path, bytes);
    }
    auto it = m_files.find(path);
    if (it == m_files.end()) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                        fileio::kPrivateFile))
            return fileio::AppendResult::OpenFailed;
        it = m_files.emplace(path, OpenFile{std::move(file), {}}).first;
    }
    it->second.pending += bytes;
    m_pendingBytes += bytes.size();
    if (m_pendingBytes >= kFlushBytes) {
        flushLocked();
    } else if (!m_flushPosted) {
        // The timer needs the application's thread; elsewhere the next append or release writes.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread()) {
            m_flushPosted = true;
            QTimer::singleShot(kFlushPeriodMs, app, [] { instance().flush(); });
        }
    }
    return fileio::AppendResult::Ok;
}

void LogFiles::hold()
{
    const std::lock_guard lock(m_mutex);
    ++m_holders;
}

void LogFiles::release()
{
    const std::lock_guard lock(m_mutex);
    if (m_holders == 0)
        return;
    if (--m_holders == 0)
        closeLocked();
    else
        flushLocked();
}

void LogFiles::flush()
{
    const std::lock_guard lock(m_mutex);
    m_flushPosted = false;
    flushLocked();
}

void LogFiles::flushLocked()
{
    // A write that fails loses what was waiting, as a failed write of a single line does.
    for (auto& [path, open] : m_files) {
        if (!open.pending.isEmpty())
            open.file->write(open.pending);
        open.pending.clear();
    }
    m_pendingBytes = 0;
}

void LogFiles::closeLocked()
{
    flushLocked();
    m_files.clear();
}

} // namespace ferrovane
