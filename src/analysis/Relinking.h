// Rewriting a fetched page so that its saved copy can be browsed offline: links to the page's
// own host become paths relative to the folder the page is saved in.
#pragma once

#include <QString>

namespace ferrovane::analysis {

struct RelinkSettings {
    bool relink = false;      // false: only the line ends are normalised
    QString host;             // the page's host
    qint64 allowExternal = 0; // 1 or more also strips every scheme prefix
    QString lineBreak;        // the reply's line break
};

// The page with its line ends normalised and, when relinking, its base tag neutralised and its
// own-host prefixes stripped: everything before the rewriting passes.
QString prepareForRelinking(const QString& html, const RelinkSettings& settings);

// The rewriting passes, in their order: each attribute with a double quote, then with an
// apostrophe, then bare.
struct RelinkPass {
    const char* attribute;
    const char* quote;
};
extern const RelinkPass kRelinkPasses[9];

// The whole rewriting: the preparation, then, when relinking and currentURL (the page's
// directory, "/" ... "/") is not empty, the passes.
QString relinkPage(const QString& currentURL, const QString& html, const RelinkSettings& settings);

// One rewriting pass: the values of attribute written with quote ("" for bare values).
QString relinkAttribute(const QString& url, const QString& html, const QString& attribute,
                        const QString& quote);

} // namespace ferrovane::analysis
