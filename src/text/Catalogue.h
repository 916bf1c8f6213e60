// The text catalogue: every text the program shows, one function per constant in one namespace
// per module (kStandardButtons::kOkBtn(), GenericStrings::kUntitled()). Each call returns the
// text in the user's language, English when that language has no translation of it. Texts keep
// their placeholders ("%1", "%2", one bare "%"): callers fill the first occurrence with
// text::replaceFirst, or both numbered ones in one pass with text::fillPlaceholders.
#pragma once

#include <span>

#include <QString>
#include <QStringView>

#define FERROVANE_TEXT(module, name, english)                                                                \
    namespace module {                                                                                       \
    QString name();                                                                                          \
    }
#include "text/CatalogueTexts.inc"
#undef FERROVANE_TEXT

namespace ferrovane::text {

struct CatalogueEntry {
    const char* module;
    const char* name;
    // "Module.kName", letter case kept: translations are found by it alone.
    const char* key;
    const char* english;
};

// Every constant, in the order of the data file.
std::span<const CatalogueEntry> catalogue();

// The text of module.name in the user's language; a null text when the catalogue has no such
// constant. The names are matched exactly, letter case included.
QString lookup(QStringView module, QStringView name);
// The same by key ("Module.kName").
QString lookupKey(QStringView key);

} // namespace ferrovane::text
