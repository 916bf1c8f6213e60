// Undoing the content coding a server put on a body (Content-Encoding): gzip and deflate, over
// the system's zlib.
#pragma once

#include <QByteArray>

namespace ferrovane::platform {

struct DecodedContent {
    enum class Outcome { Decoded, TooLarge, Undecodable };
    Outcome outcome = Outcome::Decoded;
    QByteArray body;
};

// The body with the codings of a Content-Encoding value undone, last applied first: gzip
// (x-gzip), deflate (with or without its zlib wrapper) and identity. A coding of any other name,
// data that is not what its coding says, or a result longer than limit bytes is a failure.
DecodedContent decodeContent(const QByteArray& contentEncoding, const QByteArray& body, qint64 limit);

} // namespace ferrovane::platform
