// What a screen reader finds for an HTML label: static text whose name is the text it paints,
// without its markup, as a plain label would read.
#include "widgets/VedudizaHTMLLabel.h"

#include <QAccessibleWidget>
#include <QTextDocumentFragment>

namespace {

class HtmlLabelAccessible : public QAccessibleWidget {
public:
    explicit HtmlLabelAccessible(VedudizaHTMLLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QTextDocumentFragment::fromHtml(static_cast<const VedudizaHTMLLabel*>(widget())->Text())
                .toPlainText()
                .simplified();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* htmlLabelInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(VedudizaHTMLLabel::staticMetaObject.className()))
        if (auto* label = qobject_cast<VedudizaHTMLLabel*>(object))
            return new HtmlLabelAccessible(label);
    return nullptr;
}

} // namespace

void VedudizaHTMLLabel::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(htmlLabelInterface);
        return true;
    }();
    (void)installed;
}

void VedudizaHTMLLabel::announceText()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}
