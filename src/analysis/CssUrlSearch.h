// The search for url(...) links in a page, in time linear in the page: it finds exactly what the
// regular expression of the url( template finds, (URL\s*\s*\("*'*\s*)([^\s#"']+)(\s*"*'*\))
// searched case-insensitively, whose backtracking over a long run of "url(" takes quadratic time.
#pragma once

#include <QString>
#include <QStringView>

namespace ferrovane::analysis {

// The url( template with the tag "URL" and no attribute, as the link searches fill it in.
inline const QString kCssUrlPattern = QStringLiteral(R"re((URL\s*\s*\("*'*\s*)([^\s#"']+)(\s*"*'*\)))re");

// Reading a text as the link templates' parts read it, for the searches that stand in for them.
namespace patterns {

// \s without Unicode properties: the six ASCII blanks.
inline bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= 0x09 && u <= 0x0D);
}

inline qsizetype skip(QStringView text, qsizetype at, bool (*what)(QChar))
{
    while (at < text.size() && what(text[at]))
        ++at;
    return at;
}

inline qsizetype skipChar(QStringView text, qsizetype at, char16_t c)
{
    while (at < text.size() && text[at] == c)
        ++at;
    return at;
}

// The templates' "*'* after a name or a link: any double quotes, then any single quotes.
inline qsizetype skipQuotes(QStringView text, qsizetype at)
{
    return skipChar(text, skipChar(text, at, u'"'), u'\'');
}

} // namespace patterns

// One match: [start, end) of the whole match (index 0) and of groups 1 to 3.
struct CssUrlMatch {
    bool found = false;
    qsizetype start[4] = {-1, -1, -1, -1};
    qsizetype end[4] = {-1, -1, -1, -1};
};

class CssUrlSearch {
public:
    // The first match that starts at from or later. Successive searches of one text from
    // increasing positions take time linear in the text, all of them together.
    CssUrlMatch find(QStringView text, qsizetype from);
    // The next find is of another text.
    void reset() { m_runStart = m_runEnd = m_lastParen = m_closingEnd = -1; }

private:
    // The run of link characters last looked at: its end, the last ")" in it, and the end of
    // the closing that follows it (blanks, quotes, ")"), -1 when none follows.
    qsizetype m_runStart = -1;
    qsizetype m_runEnd = -1;
    qsizetype m_lastParen = -1;
    qsizetype m_closingEnd = -1;
};

} // namespace ferrovane::analysis
