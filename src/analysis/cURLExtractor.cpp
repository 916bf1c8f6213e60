// The link searcher over QRegularExpression.
#include "analysis/cURLExtractor.h"

#include <algorithm>

#include "base/TextUtils.h"

LinkMatch::LinkMatch(const QString& text, const QRegularExpressionMatch& m)
    : m_found(m.hasMatch())
    , m_text(text)
{
    // A failed match leaves all offsets at the -1 they are declared with.
    if (!m_found)
        return;
    // lastCapturedIndex leaves out trailing groups that took no part, so those keep -1 too. Groups
    // past the third are not stored.
    for (int g = 0; g < 4 && g <= m.lastCapturedIndex(); ++g) {
        m_start[size_t(g)] = m.capturedStart(g);
        m_end[size_t(g)] = m.capturedEnd(g);
    }
}

LinkMatch::LinkMatch(const QString& text, const ferrovane::analysis::CssUrlMatch& m)
    : m_found(m.found)
    , m_text(text)
{
    // Copied even when nothing was found: capturedStart checks just the group number, so a group
    // without a match must arrive here as -1.
    for (size_t g = 0; g < 4; ++g) {
        m_start[g] = m.start[g];
        m_end[g] = m.end[g];
    }
}

QString LinkMatch::captured(int group) const
{
    const qsizetype start = capturedStart(group);
    if (start < 0)
        return {};
    return m_text.mid(start, capturedEnd(group) - start);
}

QStringView LinkMatch::capturedView(int group) const
{
    // The view owns nothing, so keep this LinkMatch alive while using it. A group from 9 to 14
    // gives the 5 units at 9.
    const qsizetype start = capturedStart(group);
    if (start < 0)
        return {};
    return QStringView(m_text).mid(start, capturedEnd(group) - start);
}

cURLExtractor::cURLExtractor()
{
    // Greedy quantifiers are the engine's default: the inverted-greediness option stays off. White
    // space (\s) stays ASCII, as the options for Unicode properties stay off.
    m_options = QRegularExpression::CaseInsensitiveOption;
}

void cURLExtractor::SetPattern(const QString& tag, const QString& attribute, const QString& templ)
{
    const auto builtFrom = [&](const Built& b) {
        return b.tag == tag && b.attribute == attribute && b.templ == templ;
    };
    // A page sets its searches in the same order as the page before it: the one after the last
    // is tried first. Else the newest first: a page's searches use the templates its connection
    // holds now.
    const size_t next = m_active ? size_t(m_active - m_built.data()) + 1 : 0;
    // crend() stands for not found. A reverse iterator refers to the element before its base, so
    // the one made from next + 1 yields m_built[next].
    auto built = m_built.crend();
    if (next < m_built.size() && builtFrom(m_built[next]))
        built = std::make_reverse_iterator(m_built.cbegin() + qsizetype(next) + 1);
    else
        built = std::find_if(m_built.crbegin(), m_built.crend(), builtFrom);
    if (built == m_built.crend()) {
        using ferrovane::text::replaceFirst;
        // The names are not escaped, so a regex metacharacter in one acts as syntax. "<{-Tag-}
        // {-Attribute-}=" with BASE and HREF becomes "<BASE HREF=".
        QString pattern = replaceFirst(replaceFirst(templ, u"{-Tag-}", tag, Qt::CaseSensitive),
                                       u"{-Attribute-}", attribute, Qt::CaseSensitive);
        QRegularExpression compiled(pattern, m_options);
        compiled.optimize();
        const bool cssUrl = pattern == ferrovane::analysis::kCssUrlPattern;
        const bool htmlTag = templ == ferrovane::analysis::kHtmlTagTemplate
                             && ferrovane::analysis::HtmlTagSearch::handles(tag, attribute);
        // Growing the vector can move its elements, which leaves m_active and older iterators
        // dangling; built is taken anew and m_active set again before either is used.
        m_built.push_back({tag, attribute, templ, std::move(pattern), std::move(compiled), cssUrl, htmlTag,
                           tag.toLower(), attribute.toLower()});
        built = m_built.crbegin();
    }
    m_active = &*built;
    // Text and position stay as they are, so SearchNext goes on from the same place with the new
    // pattern.
    m_cssUrl = built->cssUrl;
    m_htmlTag = built->htmlTag;
    if (m_htmlTag)
        m_htmlTagSearch.setNames(built->lowerTag, built->lowerAttribute);
}

const QString& cURLExtractor::pattern() const
{
    static const QString none;
    return m_active ? m_active->pattern : none;
}

LinkMatch cURLExtractor::Search(const QString& text)
{
    return Search(text, 0);
}

LinkMatch cURLExtractor::Search(const QString& text, qsizetype position)
{
    // m_source shares the buffer, so an edit of the caller's string detaches to a new address and
    // counts as new text. An equal copy elsewhere just costs another check.
    const bool sameText = !m_source.isNull() && m_source.constData() == text.constData()
                          && m_source.size() == text.size();
    if (!sameText) {
        m_source = text;
        m_cssUrlSearch.reset();
        m_htmlTagSearch.reset();
        if (QStringView(text).isValidUtf16()) {
            m_text = text;
        } else {
            QString repaired = text;
            QChar* c = repaired.data();
            for (qsizetype i = 0; i < repaired.size(); ++i) {
                // A proper pair is stepped over whole; D83D followed by "a" becomes U+FFFD and
                // "a", one unit for one unit.
                if (c[i].isHighSurrogate() && i + 1 < repaired.size() && c[i + 1].isLowSurrogate())
                    ++i;
                else if (c[i].isSurrogate())
                    c[i] = QChar::ReplacementCharacter;
            }
            m_text = std::move(repaired);
        }
    }
    m_position = position;
    return SearchNext();
}

LinkMatch cURLExtractor::SearchNext()
{
    // Skipping the engine's UTF-16 check is allowed only because Search has repaired m_text.
    LinkMatch m = m_htmlTag ? LinkMatch(m_text, m_htmlTagSearch.find(m_text, m_position))
                  : m_cssUrl
                      ? LinkMatch(m_text, m_cssUrlSearch.find(m_text, m_position))
                      : LinkMatch(m_text, (m_active ? m_active->compiled : m_none)
                                              .match(m_text, m_position, QRegularExpression::NormalMatch,
                                                     QRegularExpression::DontCheckSubjectStringMatchOption));
    // A match from 120 to 165 makes the next search start at 165; a miss moves to the end of the
    // text.
    m_position = m.hasMatch() ? m.capturedEnd(0) : m_text.size();
    return m;
}

// When this is false, PageBase replaces the active pattern, text and position, so set the pattern
// again before searching on.
bool cURLExtractor::samePage(const QString& html) const
{
    return !m_basePage.isNull() && m_basePage.constData() == html.constData()
           && m_basePage.size() == html.size();
}
