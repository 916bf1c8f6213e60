/*
 * Offers two ways of choosing from a menu: one opens it at the pointer and waits, and is the
 * seam's default; the other opens nothing, notes the captions and takes the next scripted answer.
 */
#include "platform/widgets/PopupMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace ferrovane::updates {

QAction* ScriptedPopupMenu::choose(QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions())
        items << (action->isSeparator()
                      ? QStringLiteral("-")
                      : action->text() + (action->icon().isNull() ? QString() : QStringLiteral("*")));
    shown.append(items);
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isEmpty())
        return nullptr;
    // Matched against the bare text, without the recorded asterisk; an unknown caption counts as
    // dismissal, though its answer is used up.
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->text() == answer)
            return action;
    return nullptr;
}

namespace {
class CursorPopupMenu : public PopupMenu {
public:
    QAction* choose(QMenu& menu) override { return menu.exec(QCursor::pos()); }
};
} // namespace

} // namespace ferrovane::updates

namespace ferrovane::platform {

template <>
updates::PopupMenu& Seam<updates::PopupMenu>::defaultInstance()
{
    static updates::CursorPopupMenu menu;
    return menu;
}

} // namespace ferrovane::platform
