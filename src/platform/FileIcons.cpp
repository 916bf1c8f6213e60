/*
 * Supplies the default icon source, which looks pictures up in the icon theme, and the recording
 * one, which paints plain gray squares.
 */
#include "platform/FileIcons.h"

#include <QIcon>
#include <QMimeDatabase>

namespace ferrovane::platform {

namespace {
// The icon theme's picture for the file's MIME type, found by extension.
class ThemeFileIcons : public FileIcons {
public:
    QPixmap iconForFile(const QString& fileName, int size, qint64) override
    {
        const QMimeType type = m_mimeTypes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        // The specific icon is tried first and the MIME type's generic one is the fallback; if the
        // theme has neither, the caller gets a null pixmap.
        const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        return icon.isNull() ? QPixmap() : icon.pixmap(size, size);
    }

private:
    QMimeDatabase m_mimeTypes;
};
} // namespace

QPixmap RecordingFileIcons::iconForFile(const QString& fileName, int size, qint64)
{
    // Recorded before the availability check, so refused requests are listed too.
    requests << fileName + u'@' + QString::number(size);
    if (!available)
        return {};
    QPixmap picture(size, size);
    picture.fill(Qt::gray);
    return picture;
}

template <>
FileIcons& Seam<FileIcons>::defaultInstance()
{
    static ThemeFileIcons icons;
    return icons;
}

} // namespace ferrovane::platform
