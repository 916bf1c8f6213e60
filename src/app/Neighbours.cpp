/*
 * Gives callers functions that return at once; the menu action's result is false.
 */
#include "app/Neighbours.h"

#include "app/Main.h"

namespace ferrovane::neighbours {

void showAboutBox() {}

} // namespace ferrovane::neighbours

void Main::Prefs_CheckForUpdates() {}
void Main::ShowWhatsNew() {}
bool Main::_AppleCheckForUpdatesMenu_Action()
{
    return false;
}
