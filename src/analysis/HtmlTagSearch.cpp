#include "analysis/HtmlTagSearch.h"

#include <algorithm>
#include <iterator>

namespace ferrovane::analysis {

namespace {

using namespace patterns;

// [^\s#"'>]
bool isLinkChar(QChar c)
{
    return !isBlank(c) && c != u'#' && c != u'"' && c != u'\'' && c != u'>';
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Caseless as the expression engine compares in UTF mode: beyond ASCII only the Kelvin sign and
// the long s fold to a letter.
bool sameLetter(char16_t c, char16_t lower)
{
    if (c == lower || c == lower - 0x20)
        return true;
    return (lower == u'k' && c == 0x212A) || (lower == u's' && c == 0x017F);
}

bool namesAt(QStringView text, qsizetype at, const QString& lowerName)
{
    if (at + lowerName.size() > text.size())
        return false;
    for (qsizetype k = 0; k < lowerName.size(); ++k)
        if (!sameLetter(text[at + k].unicode(), lowerName[k].unicode()))
            return false;
    return true;
}

// Where the link begins after an attribute name that ends at at, or -1: every part before it is
// taken whole, as taking less leaves the next part facing a character it cannot take.
qsizetype linkStart(QStringView text, qsizetype at)
{
    at = skip(text, at, isBlank);
    if (at >= text.size() || text[at] != u'=')
        return -1;
    at = skip(text, skipQuotes(text, skip(text, at + 1, isBlank)), isBlank);
    return at < text.size() && isLinkChar(text[at]) ? at : -1;
}

} // namespace

bool HtmlTagSearch::handles(QStringView tag, QStringView attribute)
{
    return !tag.isEmpty() && !attribute.isEmpty() && std::all_of(tag.begin(), tag.end(), isAsciiLetter)
           && std::all_of(attribute.begin(), attribute.end(), isAsciiLetter);
}

void HtmlTagSearch::setNames(const QString& lowerTag, const QString& lowerAttribute)
{
    m_tag = lowerTag;
    m_attribute = lowerAttribute;
    m_regionFrom = m_regionEnd = m_attributeAt = -1;
    m_next = 0;
}

void HtmlTagSearch::index(QStringView text)
{
    m_indexed = true;
    m_opens.clear();
    m_regionFrom = m_regionEnd = m_attributeAt = -1;
    m_next = 0;
    const qsizetype n = text.size();
    qsizetype unclosed = 0; // the opens that wait for their ">"
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'<') {
            if (i + 1 < n) {
                const QChar next = text[i + 1];
                if (isAsciiLetter(next) || next.unicode() == 0x212A || next.unicode() == 0x017F) {
                    m_opens.push_back({i, n});
                    ++unclosed;
                }
            }
        } else if (c == u'>') {
            for (auto open = m_opens.end(); unclosed > 0; --unclosed)
                (--open)->close = i;
        }
    }
}

// At a start s the pattern takes "<", the tag and then, greedily, the rest of the tag up to its
// ">" (or the text's end), giving back characters until the attribute and its link follow: the
// attribute is the last one in the tag where a link follows it. No part after the tag name can
// take a ">", so that place depends only on the stretch before the ">", which is looked at once
// for all the starts inside it.
CssUrlMatch HtmlTagSearch::find(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    if (!m_indexed)
        index(text);
    // A walk searches on from after its last match: the opens are gone through from there, and
    // looked up only when a search goes back.
    auto open = m_opens.cbegin() + qsizetype(std::min(m_next, m_opens.size()));
    if (open != m_opens.cbegin() && std::prev(open)->at >= from)
        open = std::lower_bound(m_opens.cbegin(), m_opens.cend(), from,
                                [](const Open& o, qsizetype at) { return o.at < at; });
    while (open != m_opens.cend() && open->at < from)
        ++open;
    m_next = m_opens.size();
    for (; open != m_opens.cend(); ++open) {
        const qsizetype s = open->at;
        if (!namesAt(text, s + 1, m_tag))
            continue;
        const qsizetype rest = s + 1 + m_tag.size();
        // The attribute comes after one character of the tag at least.
        const qsizetype lowest = rest + 1;
        // A name holds no ">": the tag's ">" is the first one after its "<".
        if (!(m_regionFrom >= 0 && rest >= m_regionFrom && open->close == m_regionEnd)) {
            m_regionEnd = open->close;
            m_regionFrom = rest;
            m_attributeAt = -1;
            for (qsizetype p = m_regionEnd - m_attribute.size(); p >= lowest; --p) {
                if (namesAt(text, p, m_attribute) && linkStart(text, p + m_attribute.size()) >= 0) {
                    m_attributeAt = p;
                    break;
                }
            }
        }
        if (m_attributeAt < lowest)
            continue;
        const qsizetype link = linkStart(text, m_attributeAt + m_attribute.size());
        qsizetype end = link;
        while (end < n && isLinkChar(text[end]))
            ++end;
        const qsizetype close = skipChar(text, skipQuotes(text, skip(text, end, isBlank)), u'>');
        m_next = size_t(open - m_opens.cbegin()) + 1;
        CssUrlMatch m;
        m.found = true;
        m.start[0] = m.start[1] = s;
        m.end[1] = m.start[2] = link;
        m.end[2] = m.start[3] = end;
        m.end[0] = m.end[3] = close;
        return m;
    }
    return {};
}

} // namespace ferrovane::analysis
