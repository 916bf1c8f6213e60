// moToolbox: the shared utility functions of every window and subsystem, without widgets (the
// Select All pair is in text/widgets/moToolboxWidgets.h). Defined in files by topic.
#pragma once

#include <memory>

#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QString>

#include "base/FolderItem.h"
#include "base/TextEncoding.h"
#include "base/VersionData.h"
#include "platform/Activity.h"

class QObject;

namespace moToolbox {

// Alerts, screens and text width (moToolbox_Interface.cpp).

// The one modal alert, through the platform's alert presenter; texts are shown as plain text.
// Icon codes: 0 note, 1 caution, 2 stop, 3 question, any other no icon. The action button is
// always shown. parent is ignored: the alert is always application-modal. Returns 1 for the
// action button, 2 for the alternate button and 0 for the cancel button or any other ending.
qint64 Interface_ShowAlert(qint64 icon, const QString& title, const QString& message,
                           const QString& explanation, const QString& actionCaption,
                           const QString& cancelCaption, const QString& alternateCaption, bool cancelVisible,
                           bool alternateVisible, QObject* parent, bool beep);

// The index of the first screen (0 the main one) on which the point lies; 0 when none.
qint64 Screen_Which(qint64 x, qint64 y);
// A corner that lies on no screen is raised to the main screen's free area where it is left of
// or above it; true when the corner then lies on a screen.
bool Screen_ValidCoordinates(qint64& left, qint64& top);

// The width in whole pixels of text drawn in one line in the named font ("" or "System": the
// application's font) at size points (0: the application's font size).
qint64 Graph_GetTextSizeinPixels(const QString& text, const QString& fontName, qint64 size, bool bold);

// Page text (moToolbox_Page.cpp).

// The title of an HTML page from its head section: the text of the title element, else the
// content of a META tag named "title"; empty when there is none. Not trimmed, not decoded.
QString HTML_GetPageTitleFromCode(const QString& page);

// Charset names (moToolbox_Charsets.cpp).

// The encoding of an Internet charset name: the system's lookup (IANA, MIME, then any name ICU
// knows) first, then a table of its own; the system's default encoding for a name neither knows.
// Some table rows give a nil encoding when the system has no such converter.
ferrovane::TextEncoding Internet_CharsetToEncoding(const QString& name);

// Application information (moToolbox_Application.cpp).

// "1.3.5-US (8)": the running version with its stage letter, language code and non-release number.
QString Application_GetLongVersion();
// Ends the activity held in activity (allow true), or begins one there, releasing any held
// before (allow false). processInfo is set to the running process on every call.
void Application_SetAppNapStatus(bool allow, std::shared_ptr<ferrovane::platform::Activity>& activity,
                                 ferrovane::platform::ProcessInfo& processInfo);
// The date as one number, year month day (20240307); throws NilObjectException for a null date.
qint64 Date_ConvertToNumber(const QDateTime& date);
// The program never runs in an application sandbox here.
bool Sandbox_isSandboxed();

// File icons (moToolbox_Files.cpp).

// The system's icon for file at size by size pixels, from the file's name alone (the file need
// not exist; nothing is created). Cached by extension and size (key ".html_16"); a name without
// a dot is asked of the system every time. Null for a nil file or when the system has no icon.
// With save set and a folder given, the picture is also written there as the file's name + ".png".
QPixmap File_GetIconFromDatabase(const ferrovane::FolderItem& file, qint64 size, qint64 flags, bool save,
                                 const ferrovane::FolderItem& folder);
// The icon cache, for the run.
QHash<QString, QPixmap>& Icon_DataBase();
// The lower-cased text after the last "." of name; empty without a dot.
QString File_GetExtension(const QString& name);

} // namespace moToolbox

namespace ferrovane::text {

// The long version text of version with a language code ("" leaves out "-code").
QString longVersionText(const VersionData& version, const QString& languageCode);

} // namespace ferrovane::text
