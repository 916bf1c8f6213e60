// What a regular expression finds, in the form of the searches that stand in for one.
#pragma once

#include <string>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include "analysis/CssUrlSearch.h"
#include "analysis/cURLExtractor.h"

namespace ferrovane::testing {

// What the regular expression finds from from, as the extractor searches it.
inline analysis::CssUrlMatch byRegex(const QRegularExpression& re, const QString& text, qsizetype from)
{
    const QRegularExpressionMatch m = re.match(text, from);
    analysis::CssUrlMatch out;
    out.found = m.hasMatch();
    if (out.found)
        for (int g = 0; g < 4; ++g) {
            out.start[g] = m.capturedStart(g);
            out.end[g] = m.capturedEnd(g);
        }
    return out;
}

inline std::string describe(const analysis::CssUrlMatch& m)
{
    if (!m.found)
        return "none";
    std::string s;
    for (int g = 0; g < 4; ++g)
        s += '[' + std::to_string(m.start[g]) + ',' + std::to_string(m.end[g]) + ')';
    return s;
}

// The links (group 2) of re's successive matches through page, and those of the extractor's
// walk with tag, attribute and templ, which are to be the same.
struct Walks {
    QStringList byRegex, byExtractor;
};
inline Walks walks(const QRegularExpression& re, const QString& page, const QString& tag,
                   const QString& attribute, const QString& templ)
{
    Walks w;
    for (qsizetype at = 0;;) {
        const QRegularExpressionMatch m = re.match(page, at);
        if (!m.hasMatch())
            break;
        w.byRegex << m.captured(2);
        at = m.capturedEnd(0);
    }
    cURLExtractor extractor;
    extractor.SetPattern(tag, attribute, templ);
    for (LinkMatch m = extractor.Search(page); m.hasMatch(); m = extractor.SearchNext())
        w.byExtractor << m.captured(2);
    return w;
}

// Fewer than most pieces drawn at random, joined.
inline QString randomText(QRandomGenerator& random, const QStringList& pieces, int most)
{
    QString text;
    const int count = int(random.bounded(most));
    for (int i = 0; i < count; ++i)
        text += pieces[int(random.bounded(pieces.size()))];
    return text;
}

// Searches text with search and with re from every position where a search may start (never
// inside a character of two units). Returns the first position where they differ, described,
// or "" when none; found counts the matches.
template <class Search>
std::string firstDifference(const QRegularExpression& re, const QString& text, Search& search, int& found)
{
    for (qsizetype from = 0; from <= text.size(); ++from) {
        if (from > 0 && from < text.size() && text[from].isLowSurrogate())
            continue;
        const analysis::CssUrlMatch expected = byRegex(re, text, from);
        const analysis::CssUrlMatch actual = search.find(text, from);
        if (describe(actual) != describe(expected))
            return text.toStdString() + " from " + std::to_string(from) + ": " + describe(actual) + " for "
                   + describe(expected);
        found += expected.found ? 1 : 0;
    }
    return {};
}

} // namespace ferrovane::testing
