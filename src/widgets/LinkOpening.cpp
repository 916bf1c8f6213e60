#include "widgets/LinkOpening.h"

#include <QUrl>

#include "platform/Browser.h"
#include "widgets/VedudizaHTMLLabel.h"

namespace ferrovane::widgets {

void openLinksInBrowser(VedudizaHTMLLabel& label)
{
    QObject::connect(&label, &VedudizaHTMLLabel::LinkClick, &label,
                     [](const QString& url) { platform::openInBrowser(QUrl(url, QUrl::StrictMode)); });
}

} // namespace ferrovane::widgets
