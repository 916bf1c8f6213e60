// Contextual menus popped up at the mouse position, behind a seam so tests can choose.
#pragma once

#include <functional>

#include "platform/Seam.h"

class QAction;
class QMenu;

namespace ferrovane {

class PopupMenus {
public:
    virtual ~PopupMenus() = default;
    // Shows menu at the mouse position and waits; the chosen entry, or null.
    virtual QAction* popUp(QMenu& menu) = 0;
};

inline PopupMenus& popupMenus()
{
    return platform::Seam<PopupMenus>::get();
}

// Chooses through a function of the menu, for tests.
class ScriptedPopupMenus : public PopupMenus {
public:
    QAction* popUp(QMenu& menu) override
    {
        ++shown;
        return choose ? choose(menu) : nullptr;
    }
    std::function<QAction*(QMenu&)> choose;
    int shown = 0;
};

} // namespace ferrovane

namespace ferrovane::platform {
template <>
PopupMenus& Seam<PopupMenus>::defaultInstance();
} // namespace ferrovane::platform
