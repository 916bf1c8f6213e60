// What a screen reader finds for an HTML label: static text whose name is the text it paints,
// without its markup, as a plain label would read.
#include "widgets/VedudizaHTMLLabel.h"

#include <QAccessibleWidget>

#include "widgets/HtmlMarkup.h"

namespace {

// The characters the label draws, read by the same walk that draws them; a line feed reads as
// a space.
QString plainText(const QString& markup)
{
    QString text;
    QStringList stack;
    ferrovane::widgets::markup::walkRow(
        markup, ferrovane::widgets::markup::ControlChars::Skip, stack,
        [&](QStringView ch) {
            text.append(ch);
            return true;
        },
        [](const QString&) {},
        [&] {
            text.append(u' ');
            return true;
        },
        [] {});
    return text.simplified();
}

class HtmlLabelAccessible : public QAccessibleWidget {
public:
    explicit HtmlLabelAccessible(VedudizaHTMLLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return plainText(static_cast<const VedudizaHTMLLabel*>(widget())->Text());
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
