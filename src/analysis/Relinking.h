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

// The page with its line ends normalised and, when relinking, its base tag neutralised, its
// own-host prefixes stripped and its SRC, BACKGROUND and HREF values rewritten relative to
// currentURL (the page's directory, "/" ... "/").
QString relinkPage(const QString& currentURL, const QString& html, const RelinkSettings& settings);

// One rewriting pass: the values of attribute written with quote ("" for bare values).
QString relinkAttribute(const QString& url, const QString& html, const QString& attribute, const QString& quote);

} // namespace ferrovane::analysis
