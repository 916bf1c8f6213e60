/*
 * Builds the text table, its key index and one function per constant from repeated inclusions of
 * one data file, each under its own meaning of FERROVANE_TEXT. The generated functions reach
 * textAt by a position fixed at compile time, while lookups by name go through the hash; both end
 * in the same translation with its English fallback.
 */
#include "text/Catalogue.h"

#include <array>

#include <QHash>

#include "platform/Translations.h"

namespace ferrovane::text {

namespace {

constexpr CatalogueEntry kEntries[] = {
#define FERROVANE_TEXT(module, name, english) {#module, #name, #module "." #name, english},
#include "text/CatalogueTexts.inc"
#undef FERROVANE_TEXT
};
constexpr std::size_t kCount = std::size(kEntries);

// The texts are converted once, on the first call, and the reference stays good for the run. index
// must be below kCount.
const QString& english(std::size_t index)
{
    static const std::array<QString, kCount> texts = [] {
        std::array<QString, kCount> t;
        for (std::size_t i = 0; i < kCount; ++i)
            t[i] = QString::fromUtf8(kEntries[i].english);
        return t;
    }();
    return texts[index];
}

const QHash<QString, std::size_t>& indexByKey()
{
    static const QHash<QString, std::size_t> index = [] {
        QHash<QString, std::size_t> h;
        for (std::size_t i = 0; i < kCount; ++i)
            h.insert(QString::fromLatin1(kEntries[i].key), i);
        return h;
    }();
    return index;
}

// Looked up afresh on every call; the translation source keeps one language for the run, so a
// text compared as a mark stays equal to a later lookup of the same constant.
QString textAt(std::size_t index)
{
    // An empty translation counts as none, so a text cannot be translated to nothing.
    QString translated = platform::translations().translate(kEntries[index].key);
    return translated.isEmpty() ? english(index) : translated;
}

} // namespace

std::span<const CatalogueEntry> catalogue()
{
    return kEntries;
}

QString lookupKey(QStringView key)
{
    const auto& index = indexByKey();
    const auto it = index.constFind(key.toString());
    // A key that is not in the index ends here with a null text; English stands in only for
    // constants that exist.
    return it == index.cend() ? QString() : textAt(*it);
}

QString lookup(QStringView module, QStringView name)
{
    return lookupKey(module.toString() + u'.' + name.toString());
}

} // namespace ferrovane::text

namespace {
// Each value is used as a position in kEntries, so both must expand the same rows in the same
// order.
enum TextIndex : std::size_t {
#define FERROVANE_TEXT(module, name, english) module##_##name,
#include "text/CatalogueTexts.inc"
#undef FERROVANE_TEXT
};
}

#define FERROVANE_TEXT(module, name, english)                                                                \
    QString module::name()                                                                                   \
    {                                                                                                        \
        return ferrovane::text::textAt(module##_##name);                                                     \
    }
#include "text/CatalogueTexts.inc"
#undef FERROVANE_TEXT
