// Reading a connection's replies: a whole reply as the client hands it over and its text form
// (for the contents log), the header values the parsers need, the completeness test for reply
// text that can still arrive, and the texts shared by the engine's progress lines and logs.
#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/HttpTypes.h"

namespace ferrovane::engine {

// A whole reply: the status, its reason phrase, the headers in the server's order and the body.
struct Reply {
    qint64 status = 0;
    QByteArray reason;
    QList<platform::HttpHeader> headers;
    QByteArray body;
};
// The reply as text: the status line, the header lines, a blank line and the body, each line
// ended by CR LF. Its header block (the status line and the header lines, without the blank
// line) and the text's length are had without making the whole.
QByteArray replyText(const Reply& reply);
QByteArray headerBlockOf(const Reply& reply);
qint64 replyTextSize(const Reply& reply);
// The first Location header's value; none without one.
std::optional<QString> locationOf(const QList<platform::HttpHeader>& headers);

// The header block (status line and header lines) and the body of a reply text: they are cut
// at the first CR LF CR LF; without one, the whole text is the header block.
QByteArray headerBlockOf(const QByteArray& reply);
QByteArray bodyOf(const QByteArray& reply);

// Header values as the full-reply parser reads them from a header block. Names are found
// anywhere in the block, letter case ignored.
struct ReplyHeaders {
    QString contentType;      // "" without Content-Type
    QString contentTypeValue; // the whole value, its parameters (charset) included
    QString transferCoding;
    qint64 declaredLength = 0;
    QString lastModified;
    QStringList cookies; // one text per "Set-Cookie: ", in order
};
ReplyHeaders readReplyHeaders(const QString& headerBlock);
// The same values from headers already taken apart, each by its name.
ReplyHeaders readReplyHeaders(const QList<platform::HttpHeader>& headers);

// Whether a reply text can be taken as whole by the four rules: a chunked reply that holds an
// end-of-chunks mark, a body as long as declared, a non-page without a declared length, or a page
// that ends with its closing html tag.
bool replyIsComplete(const QByteArray& reply, qint64 declaredLength, const QString& contentType,
                     const QString& transferCoding);

// The status text of a row failed by a transport error: the error number and, where the client
// names the failure, its words: "[Error 1: connection refused]".
QString failedStatusText(qint64 errorNumber);
// The same with the failure in words of the caller's: "[Error 302: too many redirects]".
QString failedStatusText(qint64 errorNumber, const QString& words);

// The connection number in progress lines and logs: at least two digits.
QString paddedId(qint64 id);

} // namespace ferrovane::engine
