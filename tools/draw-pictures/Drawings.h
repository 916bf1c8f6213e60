// The drawing functions of the pictures, grouped by file: toolbar buttons, status and row icons,
// the application icon and the maker's marks.
#pragma once

#include <QPainter>

namespace draw {

// Toolbar buttons, 32 by 32.
void runBlue(QPainter& p);
void pauseOrange(QPainter& p);
void stopRed(QPainter& p);
void documentLightBlue(QPainter& p);
void resetBlue(QPainter& p);
void exportGreen(QPainter& p);
void supportBlue(QPainter& p);
void prefs(QPainter& p);
void duplicateLightBlue(QPainter& p);
void skipOrange(QPainter& p);
void serverBlue(QPainter& p);
void addBlue(QPainter& p);
void composingOrange(QPainter& p);
void deleteRed(QPainter& p);

// Status, row and menu icons.
void note(QPainter& p);
void stop(QPainter& p);
void alert(QPainter& p);
void server(QPainter& p);
void plugged(QPainter& p);
void unplugged(QPainter& p);
void locked(QPainter& p);
void doubleArrow(QPainter& p);
void menuServer(QPainter& p);
void menuWebPage(QPainter& p);
void okThick(QPainter& p);
void koThick(QPainter& p);
void cards(QPainter& p);
void recipientVerified(QPainter& p);
void recipientUnsubscribed(QPainter& p);
void recipientDuplicate(QPainter& p);
void starOff(QPainter& p);
void starOn(QPainter& p);
void starBlue(QPainter& p);

// The application icon, the maker's logo and the about box's small pictures.
void appIcon(QPainter& p);
void appIconDefault(QPainter& p);
void logo(QPainter& p, bool inverted);
void toolsButton(QPainter& p);
void licenseShow(QPainter& p);
void licenseResetPrefs(QPainter& p);

} // namespace draw
