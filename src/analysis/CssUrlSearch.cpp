#include "analysis/CssUrlSearch.h"

#include <algorithm>

namespace ferrovane::analysis {

namespace {

using patterns::isBlank;
using patterns::skip;
using patterns::skipChar;
using patterns::skipQuotes;

// [^\s#"']
bool isLinkChar(QChar c)
{
    return !isBlank(c) && c != u'#' && c != u'"' && c != u'\'';
}

bool is(QChar c, char16_t lower)
{
    return c.unicode() == lower || c.unicode() == lower - 0x20;
}

} // namespace

// At a start s, every part but the link is fixed: the blanks, quotes and apostrophes are taken
// whole (taking fewer leaves the next part facing a character it cannot take). The link is the
// whole run of link characters when the closing follows it; else, backtracking, it ends at the
// last ")" inside the run, which then closes it. Both depend only on the run, which is looked
// at once for all the starts inside it.
CssUrlMatch CssUrlSearch::find(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    for (qsizetype s = std::max<qsizetype>(from, 0); s + 3 <= n; ++s) {
        // "u" in either case: no other character folds to it.
        while (s < n && text[s] != u'u' && text[s] != u'U')
            ++s;
        if (s + 3 > n)
            break;
        if (!is(text[s + 1], u'r') || !is(text[s + 2], u'l'))
            continue;
        qsizetype p = skip(text, s + 3, isBlank);
        if (p >= n || text[p] != u'(')
            continue;
        p = skip(text, skipQuotes(text, p + 1), isBlank);
        if (p >= n || !isLinkChar(text[p]))
            continue;
        if (!(p >= m_runStart && p < m_runEnd)) {
            qsizetype e = p;
            m_lastParen = -1;
            while (e < n && isLinkChar(text[e])) {
                if (text[e] == u')')
                    m_lastParen = e;
                ++e;
            }
            m_runStart = p;
            m_runEnd = e;
            const qsizetype t = skipQuotes(text, skip(text, e, isBlank));
            m_closingEnd = t < n && text[t] == u')' ? t + 1 : -1;
        }
        CssUrlMatch m;
        if (m_closingEnd >= 0) {
            m.start[2] = p;
            m.end[2] = m_runEnd;
            m.start[3] = m_runEnd;
            m.end[3] = m_closingEnd;
        } else if (m_lastParen >= p + 1) {
            m.start[2] = p;
            m.end[2] = m_lastParen;
            m.start[3] = m_lastParen;
            m.end[3] = m_lastParen + 1;
        } else {
            continue;
        }
        m.found = true;
        m.start[0] = m.start[1] = s;
        m.end[1] = p;
        m.end[0] = m.end[3];
        return m;
    }
    return {};
}

} // namespace ferrovane::analysis
