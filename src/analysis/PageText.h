// Normalising the text of a fetched page, and finding the e-mail addresses it holds. Each runs
// in passes over the text with an index, so its cost grows with the page's length.
#pragma once

#include <functional>

#include <QString>
#include <QStringView>

namespace ferrovane::analysis {

// Runs of line breaks and of spaces become one; a line break, one blank or tab and a line break
// become one line break. Only lineBreak counts as a line break.
QString cleanPageText(const QString& html, const QString& lineBreak);

// False for the header lines of a mail (Received:, Message-id: and the like).
bool isMailTextLine(QStringView line);

// Calls report with the address taken from the text around each "@" of every line that is not a
// mail-header line, in the order of the page. Character references, and after them a mailto
// link's percent escapes, are read as what they stand for. Only attempts at an address are
// reported, well formed or not: not a picture or document name, not an "@" without text on both
// sides ("@media", "$@"), not an "@" inside a URL of another scheme or its query.
void extractMailAddresses(const QString& html, const std::function<void(const QString& address)>& report);

} // namespace ferrovane::analysis
