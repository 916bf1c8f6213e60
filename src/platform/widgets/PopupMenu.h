// Opening a pop-up menu built at run time at the mouse pointer.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Seam.h"

class QAction;
class QMenu;

namespace ferrovane::updates {

class PopupMenu {
public:
    virtual ~PopupMenu() = default;
    // Opens menu at the current mouse position and waits; the chosen item, or null when the
    // menu was dismissed.
    virtual QAction* choose(QMenu& menu) = 0;
};

inline PopupMenu& popupMenu()
{
    return platform::Seam<PopupMenu>::get();
}

// Records each menu's items ("-" for a separator; "*" after a caption with an icon) and chooses
// the items whose captions the script names in turn ("" or a used-up script dismisses).
class ScriptedPopupMenu : public PopupMenu {
public:
    QAction* choose(QMenu& menu) override;
    QStringList answers;
    QList<QStringList> shown;
};

} // namespace ferrovane::updates

namespace ferrovane::platform {
// QMenu::exec at QCursor::pos().
template <>
updates::PopupMenu& Seam<updates::PopupMenu>::defaultInstance();
} // namespace ferrovane::platform
