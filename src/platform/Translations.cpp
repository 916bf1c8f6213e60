/*
 * Finds and reads the translation file for the user's language. The default instance searches the
 * built-in resources once, on first use, and later lookups go to the loaded file, or give a null
 * text if there is none.
 */
#include "platform/Translations.h"

#include <QFileInfo>
#include <QLocale>

namespace ferrovane::platform {

bool TranslationFile::load(const QString& path)
{
    m_loaded = m_translator.load(path);
    return m_loaded;
}

bool TranslationFile::loadForLanguages(const QStringList& languages, const QString& directory,
                                       const QString& prefix)
{
    for (QString language : languages) {
        language.replace(u'-', u'_');
        const QString base = language.section(u'_', 0, 0);
        // The order of preference counts: "en", "de" stops here and stays English, though a German
        // file may exist.
        if (base.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
            return false;
        // "de-CH" gives de_CH, then de; plain "de" is tried just once.
        QStringList candidates{language};
        if (base != language)
            candidates << base;
        for (const QString& candidate : candidates) {
            const QString path = directory + u'/' + prefix + u'_' + candidate + QLatin1String(".qm");
            // A file that exists but fails to load does not end the search.
            if (QFileInfo::exists(path) && load(path))
                return true;
        }
    }
    return false;
}

QString TranslationFile::translate(const char* key) const
{
    if (!m_loaded)
        return {};
    // Id-based files keep the id as the source text and no context.
    return m_translator.translate(nullptr, key);
}

template <>
Translations& Seam<Translations>::defaultInstance()
{
    static TranslationFile file;
    // The static initialiser runs the search a single time.
    static const bool chosen = file.loadForLanguages(
        QLocale::system().uiLanguages(), QStringLiteral(":/translations"), QStringLiteral("ferrovane"));
    Q_UNUSED(chosen);
    return file;
}

} // namespace ferrovane::platform
