// Texts kept one after another in one block of bytes, for the registers and lists that hold one
// text per link or address met: each is its length and width, then its characters, one byte a
// character where every character fits (as in nearly every address), else two. A text is found
// again by where it starts; the block only grows, or is emptied whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace ferrovane::packed {

// Appends text to block; returns where it starts.
qsizetype append(QByteArray& block, QStringView text);
// The same for a block whose places are kept in 32 bits: OutOfBoundsException, and the block
// unchanged, when the text would start or end beyond them.
quint32 appendWithin32Bits(QByteArray& block, QStringView text);
QString textAt(const QByteArray& block, qsizetype at);
// Whether the text starting at at is text, to the letter.
bool textIs(const QByteArray& block, qsizetype at, QStringView text);
// The text's qHash with seed, without making a QString of it.
size_t hashAt(const QByteArray& block, qsizetype at, size_t seed);

} // namespace ferrovane::packed
