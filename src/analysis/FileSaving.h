// Saving a fetched file under the download folder, in one folder per URL level or per host,
// with the policy for a file that exists already. No saved path ever leaves the download
// folder: every part is cleaned of control characters and separators, "." and ".." are refused,
// names are kept to 255 bytes and the final path is checked to lie under the folder.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "base/Table2D.h"

namespace ferrovane::analysis {

// The existing-file policies, by their menu rows.
enum FileHandling : qint64 { AlwaysOverwrite = 0, OverwriteIfNewer = 1, RetrieveAndRename = 2, JustSkip = 3 };

struct SaveSettings {
    bool saveFile = false;
    QString downloadPath;
    qint64 rebuildHierarchy = 1;
    qint64 fileHandling = OverwriteIfNewer;
    const StringTable* fileTypes = nullptr; // column 2 MIME type, 3 extension, 4 kind, 7 download flag
};

// What the policies record about the file (kept between calls, as the connection keeps them).
struct ExistingFile {
    bool exists = false;
    QDateTime modified;
};

enum class SaveOutcome {
    Off,             // saving is switched off
    NotDownloadable, // no downloadable extension in the name
    NoFolder,        // the download folder is missing, not a folder or not writable
    Refused,         // a name that is "." or "..", a folder that cannot be made, or a locked file
    OutsideFolder,   // the path would leave the download folder
    Computed,        // write was false
    Written,
    WriteFailed,
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Off;
    QString pathText; // the decoded URL the path was built from
    QString filePath; // the file, when one was chosen
    QString error;    // the system's reason when writing failed
};

// The decoded url with its runs of "/" made single: what the saved path is built from.
QString savePathText(const QString& url);

// url is host, directory and file part without scheme. With write false only the folders are
// made (one folder per level) and the existing-file facts recorded.
SaveResult saveFetchedFile(const QString& url, const QByteArray& content, const QString& mimeType,
                           const QString& lastModified, bool write, const SaveSettings& settings,
                           ExistingFile& existing);

// One part of a saved path made safe: control characters, separators (and, for folders, ":")
// removed, then cut to 255 bytes keeping a short extension; "" when nothing usable is left.
QString safePathPart(const QString& part);

} // namespace ferrovane::analysis
