// A fetched page's bytes as text: decoded by the charset its reply names, else by a byte-order
// mark or the page's own <meta> charset, else as UTF-8.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ferrovane::analysis {

// The charset a Content-Type value names ("text/html; charset=ISO-8859-1"); empty when none.
QByteArray charsetOfContentType(QByteArrayView contentType);

// The charset the page declares in a <meta charset> or a <meta http-equiv> near its start;
// empty when none.
QByteArray charsetOfMeta(QByteArrayView page);

// The charset the page is decoded by: the first of the reply's Content-Type, the byte-order
// mark, the page's <meta> that ICU knows; "UTF-8" when none does.
QByteArray pageCharset(QByteArrayView page, QByteArrayView contentType);

// The page decoded by pageCharset. Bytes that are not of that charset become U+FFFD.
QString decodePage(QByteArrayView page, QByteArrayView contentType);

} // namespace ferrovane::analysis
