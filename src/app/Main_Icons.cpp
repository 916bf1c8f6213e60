// The file-type icon the lists show for a URL or a file name.
#include "app/Main.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

#include "app/Pictures.h"
#include "base/Failure.h"
#include "text/moToolbox.h"

namespace {

// The name whose extension picks the icon: the last path segment of u, or "index.html" for a
// URL that ends in "/", or empty for the folder icon.
QString sampleName(const QString& mimeType, const QString& u, const ferrovane::StringTable& map)
{
    // The query and the fragment are no part of the name (a "/" in them would pick a wrong one).
    QString path = u;
    qsizetype cut = path.indexOf(u'?');
    if (const qsizetype hash = path.indexOf(u'#'); hash >= 0 && (cut < 0 || hash < cut))
        cut = hash;
    if (cut >= 0)
        path.truncate(cut);
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    const QString extension = u'.' + fileName.mid(fileName.lastIndexOf(u'.') + 1).toLower();

    QString sample;
    if (fileName.isEmpty() || fileName == QLatin1String("/"))
        sample = QStringLiteral("index.html");
    else if (fileName.compare(QLatin1String("{Folder}"), Qt::CaseInsensitive) == 0)
        sample.clear();
    else
        sample = QStringLiteral("tempfile") + extension;

    if (extension == QLatin1String(".") && !mimeType.isEmpty()) {
        for (int row = 1; row <= map.lastRow(); ++row) {
            if (map.lastColumn() >= 3 && map.at(row, 2).compare(mimeType, Qt::CaseInsensitive) == 0) {
                sample = QStringLiteral("tempfile") + map.at(row, 3);
                break;
            }
        }
    }
    return sample;
}

// The system gives no icon without an icon theme: the style's own ones stand in. Each is drawn
// once, as every queued and fetched row asks for one.
QPixmap standIn(bool folder, int size)
{
    const QStyle* style = QApplication::style();
    if (!style)
        return {};
    static QHash<std::pair<bool, int>, QPixmap> drawn;
    const auto key = std::pair(folder, size);
    if (const auto hit = drawn.constFind(key); hit != drawn.cend())
        return *hit;
    const QPixmap picture = style->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon)
                                .pixmap(size, size);
    drawn.insert(key, picture);
    return picture;
}

} // namespace

QIcon Main::Map_SetIcon(const QString& mimeType, const QString& url, qint64 mode, qint64, qint64)
{
    return ferrovane::guarded(QStringLiteral("[Main] Map_SetIcon (method)"), [&]() -> QIcon {
        if (mode == 2)
            return QIcon(Icon_OK_Thick());
        if (Folder_Icons.isNil())
            throw ferrovane::NilObjectException();
        const QString sample = sampleName(mimeType, url, etx_map);
        QIcon icon;
        // An empty name stands for the Icons folder itself: a folder icon.
        if (sample.isEmpty()) {
            const QIcon folder = QIcon::fromTheme(QStringLiteral("folder"));
            for (int size : {16, 32})
                icon.addPixmap(folder.isNull() ? standIn(true, size) : folder.pixmap(size, size));
            return icon;
        }
        const ferrovane::FolderItem item = Folder_Icons.child(sample);
        if (item.isNil())
            return QIcon();
        for (int size : {16, 32}) {
            QPixmap pixmap = moToolbox::File_GetIconFromDatabase(item, size, 0, false,
                                                                 ferrovane::FolderItem());
            if (pixmap.isNull())
                pixmap = standIn(false, size);
            if (!pixmap.isNull())
                icon.addPixmap(pixmap);
        }
        return icon;
    });
}
