// Charset names, as replies, pages and the export menu give them, to ICU's converters.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ferrovane::text {

// ICU's name of the converter for the charset name: found by the name's IANA entry, then its
// MIME entry, then any other name ICU knows it by ("EUC-CN", "latin1"); an experimental "x-" name
// also by the name without the prefix. Empty when ICU has no converter that opens for it, and
// for an empty name.
QByteArray charsetConverter(QByteArrayView name);

} // namespace ferrovane::text
