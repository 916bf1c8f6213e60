// The rules of the update check that need no connection: service addresses, the failed-reply
// test, reading and comparing versions, finding a redirect's target and making a safe file
// name of the installer's.
#pragma once

#include <QByteArray>
#include <QString>

#include "app/Main.h"

namespace ferrovane::updates {

// "http://" at the start (any case) becomes "https://"; a text with neither scheme gets
// "https://" in front; anything else is left as it is.
QString normaliseTemplate(const QString& templ);
// templ with the first placeholder replaced by value, percent-encoded so that it stays one
// query value (the ids and version texts of the program come out unchanged).
QString fillQueryValue(const QString& templ, QStringView placeholder, const QString& value);

// A reply counts as failed when its status is 400 or above, or its whole body is "ERROR" (any
// case), empty or only white space.
bool isFailedReply(qint64 status, const QByteArray& body);

// Begins with "http://" or "https://", in any case; nothing else is examined.
bool isWebURL(const QString& text);
// Begins with "https://", in any case: the installer and its redirects come only that way.
bool isSecureURL(const QString& text);

// The first three "."-separated fields as whole numbers (a missing or non-numeric field is 0).
VersionData parseVersion(const QString& text);
// Whether running is at least offered; a major number of 0 on either side is always up to date.
bool isUpToDate(const VersionData& running, const VersionData& offered);
// Major, minor and bug-fix joined by ".".
QString versionText(const VersionData& version);

// A redirect's target: the Location header trimmed when it is a web address, else the first
// <A HREF="..."> link inside the body's <BODY> element (markers in any case); may be empty.
QString redirectTarget(const QByteArray& location, const QByteArray& body);

// The text after the last "/" of url.
QString fileNameOfURL(const QString& url);
// name reduced to a plain base name that can stand in a folder by itself: no query or
// fragment, percent-decoded, no path separators or control characters, no leading dots or
// blanks, at most 255 bytes; empty when nothing usable is left.
QString plainFileName(const QString& name);

} // namespace ferrovane::updates
