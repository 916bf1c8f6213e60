// Character references ("&ouml;", "&#64;", "&#x40;") as HTML reads them, for every step that
// reads page text or attribute values as what they stand for.
#pragma once

#include <QString>
#include <QStringView>

namespace ferrovane::analysis {

struct CharacterReference {
    // Characters the reference takes up in the text; 0 when the text holds none.
    qsizetype length = 0;
    char32_t ch = 0;
    // Written by name ("&copy;") rather than by number.
    bool named = false;
};

// The reference at the start of text. A name is looked up with its case as HTML says
// ("&Ouml;" is not "&ouml;") and counts only with its ";": without it, text and attribute values
// read some names differently, and an unknown or unterminated name stays as written. A number
// may go without ";"; 0, surrogates and values past U+10FFFF are no reference.
CharacterReference characterReferenceAt(QStringView text);

// The text with every reference that ends in ";" read as its character, as an attribute value.
QString decodeCharacterReferences(const QString& text);

// The character as UTF-16 at the end of out.
void appendCodePoint(QString& out, char32_t ch);

} // namespace ferrovane::analysis
