// The moToolbox functions that act on controls: Select All for the focused control, and the
// push-button height hook.
#pragma once

#include <functional>

class QAction;
class QWidget;

namespace moToolbox {

// Selects everything in control (text fields, text areas, editable combo boxes, list boxes that
// allow several rows); any other control, or none, is left as it is.
void Interface_Control_SelectAll(QWidget* control);
// Enables editSelectAllMenu when control has something Select All can select; nothing happens
// without a menu item.
void Interface_Control_SelectAll_Enable(QWidget* control, QAction* editSelectAllMenu);
// The same for the menu item EditSelectAllMenu found through the installed lookup.
void Interface_Control_SelectAll_Enable(QWidget* control);
// Windows call it for their push buttons; on this system it does nothing.
void Interface_SetButtonHeight(QWidget* control);

} // namespace moToolbox

namespace ferrovane::text {

// How the one-argument enable finds the menu item EditSelectAllMenu; the menu bar installs it.
void setEditSelectAllMenuLookup(std::function<QAction*()> lookup);
// Whether Select All has something to select in control.
bool canSelectAll(const QWidget* control);

} // namespace ferrovane::text
