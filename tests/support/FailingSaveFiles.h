// Save files that fail as real disks do, for the writers that replace a file through one.
#pragma once

#include <memory>

#include <QFile>
#include <QSaveFile>
#include <QString>

#include "settings/SaveFileFactory.h"

#include <fcntl.h>
#include <unistd.h>

namespace ferrovane::testing {

// A save file whose temporary file lies on a full disk: its descriptor is /dev/full's, so every
// write the system is asked for fails with ENOSPC. Small writes sit in the buffer and fail only
// when it is written out, as on a full disk.
class FullDiskFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool open(OpenMode mode) override
    {
        if (!QSaveFile::open(mode))
            return false;
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0)
            return false;
        ::dup2(full, int(handle()));
        ::close(full);
        return true;
    }
};

// A save file whose every write and flush succeeds but whose commit fails: its descriptor is a
// pipe's, and its temporary file's name (when it has one) is taken away, so there is nothing to
// put in place.
class FailingCommitFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    ~FailingCommitFile() override
    {
        if (m_reader >= 0)
            ::close(m_reader);
    }
    bool open(OpenMode mode) override
    {
        if (!QSaveFile::open(mode))
            return false;
        char path[4096];
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(int(handle()));
        const ssize_t n = ::readlink(link.constData(), path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            ::unlink(path); // fails harmlessly for a file without a name
        }
        int pipe[2];
        if (::pipe(pipe) != 0)
            return false;
        m_reader = pipe[0];
        ::dup2(pipe[1], int(handle()));
        ::close(pipe[1]);
        return true;
    }

private:
    int m_reader = -1;
};

template <class File>
class FailingSaveFiles : public settings::SaveFileFactory {
public:
    std::unique_ptr<QSaveFile> create(const QString& path) override { return std::make_unique<File>(path); }
};

} // namespace ferrovane::testing
