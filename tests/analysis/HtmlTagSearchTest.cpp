// The tag search against the regular expression of the HTML template it stands for: the same
// matches, group for group, on many small generated texts and from every start position.
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "PatternMatchSupport.h"
#include "Printers.h"

#include "analysis/HtmlTagSearch.h"
#include "analysis/cURLExtractor.h"
#include "engine/HTTP_Socket.h"
#include "base/TextUtils.h"

using namespace ferrovane::analysis;

namespace {

QString filled(const QString& tag, const QString& attribute)
{
    using ferrovane::text::replaceFirst;
    return replaceFirst(replaceFirst(kHtmlTagTemplate, u"{-Tag-}", tag, Qt::CaseSensitive), u"{-Attribute-}",
                        attribute, Qt::CaseSensitive);
}

// Texts made of the pieces the pattern cares about: tag and attribute names whole and in part,
// in either case and with the characters beyond ASCII that fold to their letters, and the
// blanks, quotes and signs around a value.
QString generated(QRandomGenerator& random)
{
    static const QStringList pieces = {"<",
                                       "<",
                                       ">",
                                       ">",
                                       "<a",
                                       "<A ",
                                       "<link",
                                       "<LINK ",
                                       "<img ",
                                       "href",
                                       "HREF",
                                       "hReF=",
                                       "src",
                                       "SRC=",
                                       "=",
                                       "=",
                                       "\"",
                                       "'",
                                       " ",
                                       "\t",
                                       "\n",
                                       "\x0B",
                                       "\f",
                                       "\r",
                                       "x",
                                       "p.html",
                                       "#",
                                       "/",
                                       "li",
                                       "nk",
                                       "i",
                                       "mg",
                                       QStringLiteral("\u212A"), // Kelvin sign, folds to k
                                       QStringLiteral("\u017F"), // long s, folds to s
                                       QStringLiteral("li\u212A"),
                                       QStringLiteral("\u017Frc"),
                                       QStringLiteral("\u00A0"),
                                       QStringLiteral("\u0085"),
                                       QStringLiteral("\u00E5"),
                                       QStringLiteral("\U0001F600")};
    return ferrovane::testing::randomText(random, pieces, 14);
}

} // namespace

TEST(HtmlTagSearch, TheTemplateIsTheConnectionsOwn)
{
    EXPECT_EQ(HTTP_Socket::kRegexHTML, kHtmlTagTemplate);
}

TEST(HtmlTagSearch, TakesOnlyNamesOfLetters)
{
    EXPECT_TRUE(HtmlTagSearch::handles(u"IMG", u"SRC"));
    EXPECT_TRUE(HtmlTagSearch::handles(u"a", u"Href"));
    for (const auto& [tag, attribute] : std::vector<std::pair<QString, QString>>{
             {"A", ""}, {"", "HREF"}, {"H1", "ID"}, {"A|B", "HREF"}, {"A", "HR.F"}, {"A", "HREF\\s*"}})
        EXPECT_FALSE(HtmlTagSearch::handles(tag, attribute))
            << tag.toStdString() << ' ' << attribute.toStdString();
}

TEST(HtmlTagSearch, FindsWhatTheRegularExpressionFindsFromEveryPosition)
{
    const std::pair<QString, QString> names[] = {{"A", "HREF"}, {"LINK", "HREF"}, {"IMG", "SRC"}};
    for (const auto& [tag, attribute] : names) {
        const QRegularExpression re(filled(tag, attribute), QRegularExpression::CaseInsensitiveOption);
        QRandomGenerator random(23);
        int found = 0;
        for (int i = 0; i < 100000; ++i) {
            const QString text = generated(random);
            HtmlTagSearch search;
            search.setNames(tag.toLower(), attribute.toLower());
            ASSERT_EQ(ferrovane::testing::firstDifference(re, text, search, found), "") << tag.toStdString();
            // Again with the same search, which then goes back to the text's start.
            ASSERT_EQ(ferrovane::testing::firstDifference(re, text, search, found), "") << tag.toStdString();
        }
        EXPECT_GT(found, 5000) << tag.toStdString(); // the texts do hold matches
    }
}

TEST(HtmlTagSearch, TheExtractorWalksAPageAsTheRegularExpressionDoes)
{
    const QString page = QStringLiteral(
        "<A HREF=\"one.html\">1</a> <a class=x href = 'two.html' id=\"href=z\">2</a>\n"
        "<abbr title=t href=three.html> <a href=\"\" href=four.html> <a\nhref=five.html\n>"
        "<a href=six.html <a href=seven.html> <a name=n> <a href=\"eight.html");
    const QRegularExpression re(filled("A", "HREF"), QRegularExpression::CaseInsensitiveOption);
    const auto [expected, links] = ferrovane::testing::walks(re, page, QStringLiteral("A"), QStringLiteral("HREF"), HTTP_Socket::kRegexHTML);
    EXPECT_EQ(links, expected);
    // The template's own reading: the last attribute of a tag that a link follows.
    EXPECT_EQ(links, (QStringList{"one.html", "z", "three.html", "four.html", "five.html", "seven.html",
                                  "eight.html"}));
}

TEST(HtmlTagSearch, PagesOfOneLengthThatNeedRepairEachFindTheirOwnLinks)
{
    // A lone surrogate makes the extractor search a repaired copy; the copy of one page must never
    // pass for the copy of the page before it.
    cURLExtractor extractor;
    extractor.SetPattern(QStringLiteral("A"), QStringLiteral("HREF"), HTTP_Socket::kRegexHTML);
    const auto linksOf = [&](const QString& page) {
        QStringList links;
        for (LinkMatch m = extractor.Search(page); m.hasMatch(); m = extractor.SearchNext())
            links << m.captured(2);
        return links;
    };
    for (int i = 0; i < 20; ++i) {
        const QString first = QStringLiteral("<a href=one.html> \xD800 <a href=two.html>");
        // Its tags where the first page has none.
        const QString second = QStringLiteral("\xD800 <b>bb</b> <a href=444.html> xxxxxxx");
        ASSERT_EQ(first.size(), second.size());
        EXPECT_EQ(linksOf(first), (QStringList{"one.html", "two.html"})) << i;
        EXPECT_EQ(linksOf(second), QStringList{"444.html"}) << i;
    }
}
