/*
 * Checks a translation in one pass over the catalogue, then compares chosen texts with each other.
 * The pass records in shown what the user would see for each key and tests the placeholders of
 * translated entries. The later comparisons read shown, so they must follow the pass; they also
 * catch a translated text that clashes with one left in English.
 */
#include "text/TranslationCheck.h"

#include <QHash>
#include <QRegularExpression>

#include "text/Catalogue.h"

namespace ferrovane::text {

namespace {

// Blanks around the text are ignored, and signs, decimals and exponents count: " 404 " and "1e3"
// are numbers, an empty text is not.
bool isNumber(const QString& text)
{
    bool number = false;
    text.trimmed().toDouble(&number);
    return number;
}

} // namespace

QStringList translationProblems(const platform::Translations& translations)
{
    QStringList problems;
    QHash<QString, QString> shown;
    for (const CatalogueEntry& e : catalogue()) {
        const QString key = QString::fromLatin1(e.key);
        const QString english = QString::fromUtf8(e.english);
        const QString translated = translations.translate(e.key);
        shown.insert(key, translated.isEmpty() ? english : translated);
        // English is the measure for placeholders, so a text shown in English has nothing to
        // compare.
        if (translated.isEmpty())
            continue;
        for (const QString& placeholder : {QStringLiteral("%1"), QStringLiteral("%2")}) {
            const qsizetype wanted = english.count(placeholder);
            const qsizetype found = translated.count(placeholder);
            // The caller fills a product name into this explanation when a translation has one.
            const bool optional = key == QLatin1String("kCheckForUpdates.kCheckforUpdatesatLaunchComment")
                                  && placeholder == QLatin1String("%1") && found == 1;
            // The exception covers exactly one "%1"; two in that explanation are reported like any
            // other mismatch.
            if (found != wanted && !optional)
                problems << key + QLatin1String(": holds ") + placeholder + u' ' + QString::number(found)
                                + QLatin1String(" times, not ") + QString::number(wanted);
        }
        if (key == QLatin1String("kErrors.kStatus_DownloadComplete")) {
            // The count replaces the first "%", which must be the bare one.
            const qsizetype at = translated.indexOf(u'%');
            // "% files of %1" passes and so does a "%" that ends the text; "%1: % files" fails
            // because a digit follows the first "%", and a text without "%" fails too.
            if (at < 0 || (at + 1 < translated.size() && translated[at + 1].isDigit()))
                problems << key + QLatin1String(": the first \"%\" is not the bare placeholder");
        }
    }
    // Asked for separately because the pass accepts an untranslated entry without a word.
    if (translations.translate("Version.kLanguageCode").isEmpty())
        problems << QStringLiteral("Version.kLanguageCode: missing");

    // Compares every pair exactly, letter case included, so three equal texts give three lines.
    const auto distinct = [&](const QStringList& keys) {
        for (qsizetype i = 0; i < keys.size(); ++i)
            for (qsizetype j = i + 1; j < keys.size(); ++j)
                if (shown.value(keys[i]) == shown.value(keys[j]))
                    problems << keys[i] + QLatin1String(" and ") + keys[j] + QLatin1String(": the same text");
    };
    distinct({QStringLiteral("kStandardButtons.kStartBtn"), QStringLiteral("kStandardButtons.kCancelBtn"),
              QStringLiteral("kStandardButtons.kResumeBtn"), QStringLiteral("Multilingua.kCancelling")});
    distinct({QStringLiteral("Multilingua.kDone"), QStringLiteral("Multilingua.kCancelled")});
    distinct({QStringLiteral("Multilingua.kWebSite"), QStringLiteral("Multilingua.kSinglePage")});
    // Row states otherwise hold a connection number, and error cells "[Error 404]".
    for (const QString& key : {QStringLiteral("Multilingua.kDone"), QStringLiteral("Multilingua.kCancelled"),
                               QStringLiteral("GenericStrings.kError")})
        if (isNumber(shown.value(key)))
            problems << key + QLatin1String(": a number");
    return problems;
}

} // namespace ferrovane::text
