// Opening web addresses and files with the desktop's programs, and the alert that says when no
// program could be started for them.
#pragma once

#include <QString>
#include <QUrl>

namespace ferrovane::text {

// The alert for what the desktop could not open: message, and comment with its "%1" filled by
// what (the address or the file's path).
void showNotOpened(const QString& message, const QString& comment, const QString& what);

// Opens a web address (http or https) in the user's browser; says so when no browser could be
// started. Anything else is not asked for and says nothing. True when the browser took it.
bool openWebAddress(const QUrl& url);

} // namespace ferrovane::text
