/*
 * Writes texts into a shared byte block and reads, compares or hashes them in place. append writes
 * a header and then the characters, and the readers all go through headerAt, so the two must agree
 * on the layout. A place is a byte offset, not a pointer, and so stays good when the block grows
 * and moves.
 */
#include "crawl/PackedTexts.h"

#include <cstring>
#include <limits>

#include <QHashFunctions>
#include <QVarLengthArray>

#include "base/Failure.h"

namespace ferrovane::packed {

namespace {

// The header: the length times two, plus one for two-byte characters, seven bits a byte from the
// lowest, every byte but the last with its top bit set.
struct Header {
    qsizetype length;
    bool wide;
    qsizetype text; // where the characters start
};

// The place must be one that append returned for this block, as nothing here checks it. Example:
// 200 one-byte characters give 400, stored as 0x90 0x03; reading back, 16 + 3 × 128 = 400, so
// length 200 and not wide.
Header headerAt(const QByteArray& block, qsizetype at)
{
    const char* bytes = block.constData();
    quint64 value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(bytes[at++]);
        value |= quint64(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    return {qsizetype(value / 2), value % 2 == 1, at};
}

bool fitsOneByte(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

qsizetype append(QByteArray& block, QStringView text)
{
    const qsizetype at = block.size();
    const bool wide = !fitsOneByte(text);
    for (quint64 value = quint64(text.size()) * 2 + (wide ? 1 : 0);; value >>= 7) {
        if (value < 0x80) {
            block.append(char(value));
            break;
        }
        block.append(char((value & 0x7F) | 0x80));
    }
    if (wide) {
        block.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    } else {
        const qsizetype start = block.size();
        // The write pointer is taken after the resize, which may move the block.
        block.resize(start + text.size());
        char* to = block.data() + start;
        for (const QChar c : text)
            *to++ = char(c.unicode());
    }
    return at;
}

quint32 appendWithin32Bits(QByteArray& block, QStringView text)
{
    // The header takes at most ten bytes, the characters at most two each.
    if (block.size() > qsizetype(std::numeric_limits<quint32>::max()) - 10 - 2 * text.size())
        throw OutOfBoundsException();
    return quint32(append(block, text));
}

QString textAt(const QByteArray& block, qsizetype at)
{
    const Header h = headerAt(block, at);
    if (!h.wide)
        return QString::fromLatin1(block.constData() + h.text, h.length);
    QString text(h.length, Qt::Uninitialized);
    // The characters follow a header of varying length and may start at an odd address, so they
    // are copied as bytes and not read in place as two-byte units.
    std::memcpy(text.data(), block.constData() + h.text, size_t(h.length) * 2);
    return text;
}

bool textIs(const QByteArray& block, qsizetype at, QStringView text)
{
    const Header h = headerAt(block, at);
    if (h.length != text.size())
        return false;
    if (!h.wide)
        return QLatin1StringView(block.constData() + h.text, h.length) == text;
    return std::memcmp(block.constData() + h.text, text.data(), size_t(h.length) * 2) == 0;
}

size_t hashAt(const QByteArray& block, qsizetype at, size_t seed)
{
    const Header h = headerAt(block, at);
    // One-byte texts are widened first, so the hash equals qHash of the same text as a QStringView
    // with that seed, whichever width is stored. Up to 256 characters need no heap memory.
    QVarLengthArray<char16_t, 256> wide(h.length);
    if (h.wide) {
        std::memcpy(wide.data(), block.constData() + h.text, size_t(h.length) * 2);
    } else {
        const char* from = block.constData() + h.text;
        for (qsizetype i = 0; i < h.length; ++i)
            wide[i] = char16_t(quint8(from[i]));
    }
    return qHash(QStringView(wide.data(), h.length), seed);
}

} // namespace ferrovane::packed
