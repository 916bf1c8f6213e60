// File icons and extensions.
#include "text/moToolbox.h"

#include <algorithm>

#include "platform/FileIcons.h"

namespace moToolbox {

// Callers share this one cache by reference, so a change made through it is seen by later icon
// lookups.
QHash<QString, QPixmap>& Icon_DataBase()
{
    static QHash<QString, QPixmap> cache;
    return cache;
}

QPixmap File_GetIconFromDatabase(const ferrovane::FolderItem& file, qint64 size, qint64 flags, bool save,
                                 const ferrovane::FolderItem& folder)
{
    if (file.isNil())
        return {};
    const QString name = file.name();
    const QString extensionPart = name.contains(u'.') ? u'.' + File_GetExtension(name) : QString();
    const QString key = extensionPart + u'_' + QString::number(size);
    QHash<QString, QPixmap>& cache = Icon_DataBase();

    QPixmap picture;
    // Without a dot the key is just "_16", the same for unrelated files, so a hit on it is not
    // used.
    if (const auto hit = cache.constFind(key); hit != cache.cend() && !extensionPart.isEmpty()) {
        picture = *hit;
    } else {
        picture = ferrovane::platform::fileIcons().iconForFile(name, int(std::clamp<qint64>(size, 1, 4096)),
                                                               flags);
        // A missing icon is not cached, so the next call asks the system again.
        if (picture.isNull())
            return {};
        cache.insert(key, picture);
    }
    // Reached for cached pictures too, so saving does not depend on a fresh lookup.
    if (save && !folder.isNil()) {
        const ferrovane::FolderItem target = folder.child(name + QLatin1String(".png"));
        if (!target.isNil())
            picture.save(target.path(), "PNG");
    }
    return picture;
}

QString File_GetExtension(const QString& name)
{
    // "a.tar.GZ" gives "gz". A name ending in a dot gives an empty text, as one without a dot
    // does.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace moToolbox
