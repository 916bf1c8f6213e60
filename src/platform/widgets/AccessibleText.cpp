/*
 * Derives spoken names from visible captions: each setter here passes its caption through the same
 * cleaning, so names, hidden labels and descriptions agree with one another.
 */
#include "platform/widgets/AccessibleText.h"

#include <QComboBox>
#include <QLabel>
#include <QString>

namespace ferrovane {

QString nameFromCaption(const QString& caption)
{
    QString name = caption;
    // A doubled ampersand stands for a literal one and is parked as \x01 while mnemonic marks go:
    // "R&&D &Log:" ends as "R&D Log".
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(u'&');
    name.replace(u'\x01', u'&');
    name.replace(u'\n', u' ');
    name = name.trimmed();
    for (const QString& ending : {QStringLiteral("..."), QStringLiteral("\u2026"), QStringLiteral(":")})
        if (name.endsWith(ending))
            name.chop(ending.size());
    return name.trimmed();
}

void nameControl(QWidget* control, const QString& caption)
{
    control->setAccessibleName(nameFromCaption(caption));
}

void nameComboBox(QComboBox* box, const QString& caption)
{
    nameControl(box, caption);
    auto* label = new QLabel(nameFromCaption(caption), box->parentWidget());
    label->setObjectName(box->objectName() + QStringLiteral("_Name"));
    label->setBuddy(box);
    label->hide();
}

void describeFigure(QLabel* figure, const QString& caption)
{
    figure->setAccessibleDescription(nameFromCaption(caption));
}

} // namespace ferrovane
