/*
 * Supplies the seam's default instance, which runs a menu at the mouse position and returns the
 * chosen entry.
 */
#include "windows/lists/PopupMenus.h"

#include <QCursor>
#include <QMenu>

namespace ferrovane {

namespace {
class CursorMenus : public PopupMenus {
public:
    QAction* popUp(QMenu& menu) override { return menu.exec(QCursor::pos()); }
};
} // namespace

} // namespace ferrovane

namespace ferrovane::platform {
template <>
PopupMenus& Seam<PopupMenus>::defaultInstance()
{
    // Built on the first call and shared afterwards.
    static CursorMenus menus;
    return menus;
}
} // namespace ferrovane::platform
