// The link searcher of a connection: a regular expression built from a template by putting a
// tag name and an attribute name into it, searched case-insensitively and greedily through a
// page, one match after the other.
#pragma once

#include <array>
#include <vector>

#include <QRegularExpression>
#include <QString>

#include "analysis/CssUrlSearch.h"
#include "analysis/HtmlTagSearch.h"

// One match of a search: the whole match and its first three groups, as offsets into the text
// searched; a group that took part in no match starts and ends at -1.
class LinkMatch {
public:
    LinkMatch() = default;
    // A match of a search of text.
    LinkMatch(const QString& text, const QRegularExpressionMatch& m);
    LinkMatch(const QString& text, const ferrovane::analysis::CssUrlMatch& m);

    bool hasMatch() const { return m_found; }
    qsizetype capturedStart(int group = 0) const { return inRange(group) ? m_start[size_t(group)] : -1; }
    qsizetype capturedEnd(int group = 0) const { return inRange(group) ? m_end[size_t(group)] : -1; }
    QString captured(int group = 0) const;
    // The same, as a view into the text the match holds.
    QStringView capturedView(int group = 0) const;

private:
    static bool inRange(int group) { return group >= 0 && group < 4; }
    bool m_found = false;
    QString m_text;
    std::array<qsizetype, 4> m_start{-1, -1, -1, -1};
    std::array<qsizetype, 4> m_end{-1, -1, -1, -1};
};

class cURLExtractor {
public:
    cURLExtractor();

    // The search pattern becomes templ with its first "{-Tag-}" replaced by tag and then its first
    // "{-Attribute-}" by attribute, both as they are. A pattern is compiled the first time it is
    // set and kept for the extractor's life, so a connection compiles each of its searches once.
    void SetPattern(const QString& tag, const QString& attribute, const QString& templ);
    const QString& pattern() const;

    // Searches text from its beginning.
    LinkMatch Search(const QString& text);
    // Searches text from position (in UTF-16 units, as the capture offsets are).
    LinkMatch Search(const QString& text, qsizetype position);
    // Searches on in the text of the previous search from the current search position.
    LinkMatch SearchNext();
    void SetSearchPosition(qsizetype position) { m_position = position; }
    qsizetype SearchPosition() const { return m_position; }

    // The base of the page: the match of the first BASE HREF of html, found with htmlTemplate
    // and handed to resolve; looked up once per page text and remembered.
    template <class Resolve>
    QString PageBase(const QString& html, const QString& htmlTemplate, Resolve resolve)
    {
        if (!samePage(html)) {
            SetPattern(QStringLiteral("BASE"), QStringLiteral("HREF"), htmlTemplate);
            const LinkMatch m = Search(html);
            m_basePage = html;
            m_base = m.hasMatch() ? resolve(m) : QString();
        }
        return m_base;
    }

private:
    bool samePage(const QString& html) const;

    // Every pattern set, by what it was built from: a page sets the same twenty or so one after
    // the other.
    struct Built {
        QString tag, attribute, templ, pattern;
        QRegularExpression compiled;
        bool cssUrl = false;
        bool htmlTag = false;
        QString lowerTag, lowerAttribute;
    };
    std::vector<Built> m_built;
    // The pattern set last, an element of m_built; none before the first.
    const Built* m_active = nullptr;
    QRegularExpression m_none;
    // The url( pattern is searched without the regular expression, whose backtracking is
    // quadratic on a run of "url(".
    bool m_cssUrl = false;
    ferrovane::analysis::CssUrlSearch m_cssUrlSearch;
    // The HTML template with a tag and an attribute name is searched without it too, as the
    // engine's setup for each match costs more than the match on a page of a few kilobytes.
    bool m_htmlTag = false;
    ferrovane::analysis::HtmlTagSearch m_htmlTagSearch;
    // The text searched: the text handed in, with any lone surrogate made U+FFFD (positions stay).
    // It is checked once per text, so the engine need not check the whole text again at every
    // match, which would make a page's searches quadratic.
    QString m_source;
    QString m_text;
    qsizetype m_position = 0;
    QRegularExpression::PatternOptions m_options;
    // Holding the page text keeps its buffer alive, so an equal buffer address means the same text.
    QString m_basePage;
    QString m_base;
};
