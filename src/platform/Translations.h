// The localised-string lookup: the translation of a catalogue key ("Module.kName") in the user's
// language. The program holds only English; translations are Qt translation files (.qm) whose
// message ids are the keys, built into the program's resources under :/translations.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include "platform/Seam.h"

namespace ferrovane::platform {

class Translations {
public:
    virtual ~Translations() = default;
    // The translation of key, or a null text when this language has none.
    virtual QString translate(const char* key) const = 0;
};

// The lookup in use. The default one chooses the user's language once, on its first use, and
// keeps it for the run.
inline Translations& translations()
{
    return Seam<Translations>::get();
}

// Translations from one Qt translation file; empty (no translation at all) until loaded.
class TranslationFile : public Translations {
public:
    bool load(const QString& path);
    // Loads the file of the first of languages (such as "de-CH") that has one in directory,
    // trying prefix_de_CH.qm, then prefix_de.qm. English is built in, so an English entry ends
    // the search with nothing loaded. Returns whether a file was loaded.
    bool loadForLanguages(const QStringList& languages, const QString& directory, const QString& prefix);
    bool isLoaded() const { return m_loaded; }
    QString translate(const char* key) const override;

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// A table of translations, for tests.
class TranslationTable : public Translations {
public:
    TranslationTable() = default;
    TranslationTable(std::initializer_list<std::pair<QString, QString>> entries)
    {
        for (const auto& [key, text] : entries)
            this->entries.insert(key, text);
    }
    QString translate(const char* key) const override { return entries.value(QString::fromUtf8(key)); }
    QHash<QString, QString> entries;
};

template <>
Translations& Seam<Translations>::defaultInstance();

} // namespace ferrovane::platform
