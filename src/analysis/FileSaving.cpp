// Saving a fetched file: the name, the folders, the existing-file policy and the write.
#include "analysis/FileSaving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "analysis/UrlParsing.h"
#include "base/TextUtils.h"
#include "text/DateTools.h"
#include "text/moToolbox.h"

namespace ferrovane::analysis {

namespace {

// Turns a fetched URL into a file under the download folder and writes the content there. The path
// text is split at its slashes: the last field becomes the name, the earlier ones become folders,
// and a table of file types settles the extension and whether the name may be saved. Each folder
// is resolved and checked before the next is entered, so the order of the steps matters. The
// existing-file policy then settles the name, and a last check precedes the write. Each early
// return leaves its reason in the result's outcome.
constexpr auto CI = Qt::CaseInsensitive;
constexpr qsizetype kMaxNameBytes = 255;

bool readsAsOne(const QString& cell)
{
    return text::leadingNumber(cell) == 1;
}

// The longest start of s whose UTF-8 form fits in bytes, never splitting a surrogate pair.
QString utf8Prefix(const QString& s, qsizetype bytes)
{
    // A lone surrogate counts as three bytes, the size of the replacement character that toUtf8
    // writes for it. With room for 4 bytes, "aé€" gives "aé": 1 + 2 fit, and 3 more would make 6.
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        const char16_t c = s[i].unicode();
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (used + size > bytes)
            break;
        used += size;
        i += pair ? 2 : 1;
    }
    return s.left(i);
}

QString capName(const QString& name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    // A dot at position 0 starts no extension. A name of 300 ASCII letters plus ".html" keeps 250
    // letters and the 5 bytes of the extension; an extension over 32 bytes is cut like the rest of
    // the name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const qsizetype extensionBytes = extension.toUtf8().size();
    if (extensionBytes > 0 && extensionBytes <= 32)
        return utf8Prefix(name.left(dot), kMaxNameBytes - extensionBytes) + extension;
    return utf8Prefix(name, kMaxNameBytes);
}

bool isUsable(const QString& part)
{
    return !part.isEmpty() && part != u"." && part != u"..";
}

// exists() follows links and is false for one whose target is gone, yet such a link still occupies
// the name.
bool existsAtAll(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The added slash keeps "/dl-old/x" from passing as under "/dl". The folder itself and an empty
// path do not count as under it.
bool isUnder(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QString safePathPart(const QString& part)
{
    QString cleaned;
    cleaned.reserve(part.size());
    for (QChar c : part) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 127 || u == '/' || u == '\\')
            continue;
        cleaned += c;
    }
    cleaned = capName(cleaned);
    // Checked after the cleaning, because dropping characters can form a forbidden name: ".\."
    // becomes "..".
    return isUsable(cleaned) ? cleaned : QString();
}

QString savePathText(const QString& url)
{
    QString path = decodeLink(url);
    path.replace(QLatin1String("///"), QLatin1String("/"));
    path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

SaveResult saveFetchedFile(const QString& url, const QByteArray& content, const QString& mimeType,
                           const QString& lastModified, bool write, const SaveSettings& settings,
                           ExistingFile& existing)
{
    SaveResult result;
    result.pathText = savePathText(url);
    if (!settings.saveFile)
        return result;
    // The table is needed only from here on, so fileTypes may stay null while saving is off.
    const StringTable& map = *notNil(settings.fileTypes);

    // The file name: the last segment before its query, without ":".
    const QStringList fields = result.pathText.split(QLatin1Char('/'));
    QString name = fields.last();
    const qsizetype query = name.indexOf(QLatin1Char('?'));
    if (query >= 0)
        name.truncate(query);
    name.remove(QLatin1Char(':'));
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("index.html");

    // The first row with this MIME type decides. Column 4 is compared with a dot put before it,
    // column 3 as it stands, and column 3 is what gets appended.
    for (int row = 1; row <= map.lastRow(); ++row) {
        if (!text::equalsIgnoringCase(map.at(row, 2), mimeType))
            continue;
        if (!name.endsWith(QLatin1Char('.') + map.at(row, 4), CI) && !name.endsWith(map.at(row, 3), CI))
            name += map.at(row, 3);
        break;
    }

    // Looked up after the extension is added, so a name can qualify through its MIME type. The
    // extension may stand anywhere in the name.
    bool downloadable = false;
    for (int row = 1; row <= map.lastRow() && !downloadable; ++row)
        downloadable = name.contains(map.at(row, 3), CI) && readsAsOne(map.at(row, 7));
    if (!downloadable) {
        result.outcome = SaveOutcome::NotDownloadable;
        return result;
    }

    // The download folder.
    result.outcome = SaveOutcome::NoFolder;
    if (settings.downloadPath.isEmpty())
        return result;
    QFileInfo root(settings.downloadPath);
    if (!root.exists() && !QDir().mkpath(settings.downloadPath))
        return result;
    // QFileInfo caches what it read, so without this a folder just made would still look missing.
    root.refresh();
    if (!root.isDir() || !root.isWritable())
        return result;
    // Links are resolved here once, so that later canonical paths can be compared with it as plain
    // text.
    const QString rootPath = root.canonicalFilePath();

    // The folders of the file. Each one, once it exists, must resolve to a place under the
    // download folder whatever links lie on the way, before anything is made inside it.
    QString folder = rootPath;
    bool folderExists = true;
    // Goes one level down and returns false with the outcome set when it must stop. A link without
    // a target is refused, as it is no folder. An existing folder is replaced by its resolved
    // path, so the next part is added to the real place.
    auto enter = [&](const QString& part, bool create) {
        folder += QLatin1Char('/') + part;
        const QFileInfo info(folder);
        if (info.exists() || info.isSymLink()) {
            if (!info.isDir()) {
                result.outcome = SaveOutcome::Refused;
                return false;
            }
            if (!isUnder(info.canonicalFilePath(), rootPath)) {
                result.outcome = SaveOutcome::OutsideFolder;
                return false;
            }
            folder = info.canonicalFilePath();
            return true;
        }
        if (!create) {
            folderExists = false;
            return true;
        }
        if (!QDir().mkdir(folder)) {
            result.outcome = SaveOutcome::Refused;
            return false;
        }
        return true;
    };
    // Takes the field by value, so fields stays intact; "host:80" becomes "host80".
    auto partFor = [](QString field) { return safePathPart(field.remove(QLatin1Char(':'))); };
    if (settings.rebuildHierarchy == 1) {
        // The last field is the file name and is left out. Parts that clean to nothing, such as
        // "..", add no level.
        for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
            const QString part = partFor(fields[k]);
            if (!part.isEmpty() && !enter(part, true))
                return result;
        }
    } else {
        const QString host = partFor(fields.first());
        if (!host.isEmpty() && !enter(host, write))
            return result;
    }
    name = safePathPart(name);
    if (name.isEmpty()) {
        result.outcome = SaveOutcome::Refused;
        return result;
    }
    const QString resolvedFolder = folder;

    switch (settings.fileHandling) {
    case OverwriteIfNewer: {
        // This policy and JustSkip only record what is there; the write below does not consult
        // existing.
        const QFileInfo file(resolvedFolder + QLatin1Char('/') + name);
        existing.exists = file.exists();
        if (existing.exists)
            existing.modified = file.lastModified();
        break;
    }
    case JustSkip:
        existing.exists = QFileInfo::exists(resolvedFolder + QLatin1Char('/') + name);
        break;
    case RetrieveAndRename:
        if (folderExists) {
            const QString extension = moToolbox::File_GetExtension(name);
            // A name without an extension is numbered as it stands, without a trailing dot.
            const QString base = extension.isEmpty()
                                     ? name
                                     : text::nthField(name, QString(QLatin1Char('.') + extension), 1);
            const QString tail = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
            // Leaves 12 bytes for " #" and up to ten digits: with ".jpg" the base gets 255 - 4 -
            // 12 = 239. A taken "photo.jpg" becomes "photo #1.jpg", then "photo #2.jpg".
            const QString baseRoom = utf8Prefix(base, kMaxNameBytes - tail.toUtf8().size() - 12);
            QString candidate = capName(base + tail);
            for (qint64 n = 1; existsAtAll(resolvedFolder + QLatin1Char('/') + candidate); ++n)
                candidate = baseRoom + QStringLiteral(" #") + QString::number(n) + tail;
            name = candidate;
        }
        break;
    default:
        break;
    }

    result.filePath = resolvedFolder + QLatin1Char('/') + name;
    if (!isUnder(QDir::cleanPath(result.filePath), rootPath)) {
        result.outcome = SaveOutcome::OutsideFolder;
        return result;
    }
    if (!write) {
        result.outcome = SaveOutcome::Computed;
        return result;
    }

    // An existing link is only followed when it stays inside the folder.
    const QFileInfo target(result.filePath);
    // A link without a target has an empty canonical path and so ends here too.
    if (target.isSymLink() && !isUnder(target.canonicalFilePath(), rootPath)) {
        result.outcome = SaveOutcome::OutsideFolder;
        return result;
    }
    if (target.exists() && (!target.isFile() || !target.isWritable())) {
        result.outcome = SaveOutcome::Refused;
        return result;
    }
    QFile file(result.filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        result.outcome = SaveOutcome::WriteFailed;
        result.error = file.errorString();
        return result;
    }
    // Linux keeps no settable creation date; the modification date is the server's.
    if (!lastModified.isEmpty() && file.flush())
        file.setFileTime(DateTools::StringToDate(lastModified), QFileDevice::FileModificationTime);
    // Closing writes out what is still buffered, so a full disk may show only now; hence the error
    // check comes after it.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        result.outcome = SaveOutcome::WriteFailed;
        result.error = file.errorString();
        return result;
    }
    result.outcome = SaveOutcome::Written;
    return result;
}

} // namespace ferrovane::analysis
