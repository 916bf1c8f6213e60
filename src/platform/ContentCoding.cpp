/*
 * Undoes a list of content codings by running the body through zlib, coding by coding.
 * decodeContent keeps the current body in its result and hands it to inflateInto, which fills a
 * separate buffer; that buffer becomes the input of the next step. The first step that fails ends
 * the work, and the caller gets the outcome with an empty body.
 */
#include "platform/ContentCoding.h"

#include <algorithm>

#include <QList>

#include <zlib.h>

namespace ferrovane::platform {

namespace {

using Outcome = DecodedContent::Outcome;

// windowBits: 15 + 32 reads a gzip or zlib stream, -15 a bare deflate stream. Several gzip
// members one after the other make one body.
Outcome inflateInto(const QByteArray& in, int windowBits, qint64 limit, QByteArray& out)
{
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK)
        return Outcome::Undecodable;
    out.clear();
    // Only a first guess: 1000 bytes in reserve 5024, or limit if that is less.
    out.reserve(qsizetype(std::min<qint64>(limit, qint64(in.size()) * 4 + 1024)));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    constexpr qsizetype kStep = 64 * 1024;
    Outcome outcome = Outcome::Decoded;
    for (;;) {
        const qsizetype used = out.size();
        // Tested before the buffer grows, so a small body that expands enormously overshoots limit
        // by at most one step of 64 KiB.
        if (used > limit) {
            outcome = Outcome::TooLarge;
            break;
        }
        out.resize(used + kStep);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        zs.avail_out = uInt(kStep);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(used + (kStep - qsizetype(zs.avail_out)));
        if (rc == Z_STREAM_END) {
            if (zs.avail_in == 0)
                break;
            // Input is left after a finished member: the reset keeps the read position, so the
            // next member's output is appended.
            if (inflateReset(&zs) != Z_OK) {
                outcome = Outcome::Undecodable;
                break;
            }
            continue;
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            // The stream stops short of its end.
            outcome = Outcome::Undecodable;
            break;
        }
        if (rc != Z_OK) {
            outcome = Outcome::Undecodable;
            break;
        }
    }
    inflateEnd(&zs);
    // The last step can pass limit and end the stream at once, which the test in the loop does not
    // see.
    if (outcome == Outcome::Decoded && out.size() > limit)
        outcome = Outcome::TooLarge;
    return outcome;
}

} // namespace

DecodedContent decodeContent(const QByteArray& contentEncoding, const QByteArray& body, qint64 limit)
{
    DecodedContent result;
    result.body = body;
    const QList<QByteArray> codings = contentEncoding.split(',');
    // For "deflate, gzip" the gzip layer is the outer one and comes off first.
    for (qsizetype i = codings.size() - 1; i >= 0; --i) {
        const QByteArray coding = codings[i].trimmed().toLower();
        if (coding.isEmpty() || coding == "identity")
            continue;
        QByteArray out;
        Outcome outcome = Outcome::Undecodable;
        if (coding == "gzip" || coding == "x-gzip") {
            outcome = inflateInto(result.body, 15 + 32, limit, out);
        } else if (coding == "deflate") {
            // Servers send it with its zlib wrapper, as the standard says, or bare.
            outcome = inflateInto(result.body, 15 + 32, limit, out);
            // TooLarge is not retried: the wrapper was understood then.
            if (outcome == Outcome::Undecodable)
                outcome = inflateInto(result.body, -15, limit, out);
        }
        if (outcome != Outcome::Decoded)
            return {outcome, {}};
        result.body = std::move(out);
    }
    if (result.body.size() > limit)
        return {Outcome::TooLarge, {}};
    return result;
}

} // namespace ferrovane::platform
