// Checks of a window's choices as a user and assistive technologies meet them.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace ferrovane::testing {

// The object names of the radio buttons and check boxes of window, as assistive technologies
// see them (a checkable tool button too), that have no accessible name; hidden ones aside.
inline QStringList unnamedChoices(QWidget* window)
{
    QStringList unnamed;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        if (!a || b->isHidden()
            || (a->role() != QAccessible::CheckBox && a->role() != QAccessible::RadioButton))
            continue;
        if (a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << b->objectName();
    }
    return unnamed;
}

struct Choice {
    const char* button;
    const char* label;
    const char* picture;
};

// Clicks each choice's label, then (after another choice was taken) its picture; returns the
// choices whose button the click left unselected.
inline QStringList choicesNotTakenByTheirLabels(QWidget* window, std::initializer_list<Choice> choices)
{
    QStringList failed;
    const auto button = [window](const char* name) {
        return window->findChild<QAbstractButton*>(QLatin1String(name));
    };
    const Choice* previous = &*(choices.end() - 1);
    for (const Choice& c : choices) {
        for (const char* clicked : {c.label, c.picture}) {
            button(previous->button)->click();
            QWidget* target = window->findChild<QWidget*>(QLatin1String(clicked));
            if (!target || !button(c.button)) {
                failed << QLatin1String(clicked);
                continue;
            }
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, target->height() / 2));
            if (!button(c.button)->isChecked())
                failed << QLatin1String(clicked);
        }
        previous = &c;
    }
    return failed;
}

} // namespace ferrovane::testing
