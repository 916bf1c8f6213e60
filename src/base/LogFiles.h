// Log files kept open while a crawl runs: the lines go to a buffer per file and reach the disk in
// blocks, at least once a second and when the last crawl ends, in place of an open, a write and a
// close for every line. Outside a crawl each line is written through at once.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include <QByteArray>
#include <QElapsedTimer>
#include <QDateTime>
#include <QString>

#include "base/FileIO.h"

class QFile;

namespace ferrovane {

// The name of a day's log file: the stem, the day as "yyyy-MM-dd" and ".log".
QString dailyLogName(QLatin1String stem, const QDate& day);
// Appends the time stamp a log line starts with: month/day and the time, "3/7 09:05:02".
void appendLogTime(QString& line, const QDateTime& when);

class LogFiles {
public:
    static LogFiles& instance();
    ~LogFiles();

    // Appends bytes to the log file at path, creating it owner-only. While held, a file that
    // opens is kept open and the bytes wait in its buffer (Ok); a file that cannot be opened is
    // OpenFailed either way.
    fileio::AppendResult append(const QString& path, const QByteArray& bytes);

    // A running crawl holds the logs; the last release writes every buffer and closes the files.
    void hold();
    void release();
    // Writes every buffer now.
    void flush();

private:
    struct OpenFile {
        std::unique_ptr<QFile> file;
        QByteArray pending;
    };
    void flushLocked();
    void closeLocked();

    std::mutex m_mutex;
    std::map<QString, OpenFile> m_files;
    int m_holders = 0;
    qsizetype m_pendingBytes = 0;
    bool m_flushPosted = false;
};

} // namespace ferrovane
