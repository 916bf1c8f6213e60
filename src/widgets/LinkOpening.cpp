/*
 * Routes a label's clicked links to openWebAddress, parsing each strictly; with the label as
 * context, the connection dies with it.
 */
#include "widgets/LinkOpening.h"

#include <QUrl>

#include "text/DesktopOpening.h"
#include "widgets/VedudizaHTMLLabel.h"

namespace ferrovane::widgets {

void openLinksInBrowser(VedudizaHTMLLabel& label)
{
    QObject::connect(&label, &VedudizaHTMLLabel::LinkClick, &label,
                     [](const QString& url) { text::openWebAddress(QUrl(url, QUrl::StrictMode)); });
}

} // namespace ferrovane::widgets
