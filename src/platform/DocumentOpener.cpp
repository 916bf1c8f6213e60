/*
 * Supplies the default document opener, one shared object built on first use, which turns a local
 * path into a file URL for QDesktopServices.
 */
#include "platform/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace ferrovane::platform {

namespace {
class DesktopDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};
}

template <>
DocumentOpener& Seam<DocumentOpener>::defaultInstance()
{
    static DesktopDocumentOpener opener;
    return opener;
}

} // namespace ferrovane::platform
