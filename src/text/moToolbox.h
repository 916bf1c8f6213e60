// moToolbox: the shared utility functions of every window and subsystem, without widgets (the
// Select All pair is in text/widgets/moToolboxWidgets.h). Defined in files by topic.
#pragma once

#include <QDateTime>
#include <QString>

#include "app/Main.h"
#include "base/TextEncoding.h"

namespace moToolbox {

// Page text (moToolbox_Page.cpp).

// The title of an HTML page from its head section: the text of the title element, else the
// content of a META tag named "title"; empty when there is none. Not trimmed, not decoded.
QString HTML_GetPageTitleFromCode(const QString& page);

// Charset names (moToolbox_Charsets.cpp).

// The encoding of an Internet charset name: the system's lookup of IANA names first, then a
// table of its own; the system's default encoding for a name neither knows. Some table rows
// give a nil encoding when the system has no such converter.
ferrovane::TextEncoding Internet_CharsetToEncoding(const QString& name);

// Application information (moToolbox_Application.cpp).

// "1.3.5-US (8)": the running version with its stage letter, language code and non-release number.
QString Application_GetLongVersion();
// The date as one number, year month day (20240307); throws NilObjectException for a null date.
qint64 Date_ConvertToNumber(const QDateTime& date);
// The lower-cased text after the last "." of name; empty without a dot.
QString File_GetExtension(const QString& name);
// The program never runs in an application sandbox here.
bool Sandbox_isSandboxed();

} // namespace moToolbox

namespace ferrovane::text {

// The long version text of version with a language code ("" leaves out "-code").
QString longVersionText(const VersionData& version, const QString& languageCode);

} // namespace ferrovane::text
