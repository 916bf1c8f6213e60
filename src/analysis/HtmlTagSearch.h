// The search for an attribute's link in the tags of a page without the regular expression of the
// HTML template, (<TAG[^>]+ATTRIBUTE\s*=\s*"*'*\s*)([^\s#"'>]+)(\s*"*'*>*) searched
// case-insensitively: the same matches, found without the engine's setup for every match, and in
// time linear in the page where the expression backtracks over a tag that never closes.
#pragma once

#include <vector>

#include <QString>
#include <QStringView>

#include "analysis/CssUrlSearch.h"

namespace ferrovane::analysis {

// The HTML template as the connections hold it.
inline const QString kHtmlTagTemplate = QStringLiteral(
    R"re((<{-Tag-}[^>]+{-Attribute-}\s*=\s*"*\'*\s*)([^\s#"\'>]+)(\s*"*\'*>*))re");

class HtmlTagSearch {
public:
    // True when tag and attribute are names this search stands in for (ASCII letters).
    static bool handles(QStringView tag, QStringView attribute);

    // tag and attribute as handles() accepts them, in lower case.
    void setNames(const QString& lowerTag, const QString& lowerAttribute);

    // The first match that starts at from or later, in the url( search's form. The searches of
    // one text share what the first learnt of it, until reset().
    CssUrlMatch find(QStringView text, qsizetype from);
    // The next find is of another text.
    void reset() { m_indexed = false; }

private:
    void index(QStringView text);

    QString m_tag, m_attribute;
    // Where each "<" that a name may follow stands in the text with the first ">" after it (or
    // the text's end): made once for all the searches of a text.
    bool m_indexed = false;
    struct Open {
        qsizetype at, close;
    };
    std::vector<Open> m_opens;
    // The first open after the last match.
    size_t m_next = 0;
    // The tag last looked at: from where its name ended, and the last place before its ">"
    // where the attribute is followed by its link (-1 when none).
    qsizetype m_regionFrom = -1;
    qsizetype m_regionEnd = -1;
    qsizetype m_attributeAt = -1;
};

} // namespace ferrovane::analysis
