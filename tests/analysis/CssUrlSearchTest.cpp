// The linear url( search against the regular expression it stands for: the same matches, group
// for group, on many small generated texts and from every start position.
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "PatternMatchSupport.h"
#include "Printers.h"

#include "analysis/CssUrlSearch.h"
#include "analysis/cURLExtractor.h"
#include "engine/HTTP_Socket.h"

using namespace ferrovane::analysis;

namespace {

// Texts made of the pieces the pattern cares about, and a few it must not take for blanks.
QString generated(QRandomGenerator& random)
{
    static const QStringList pieces = {"url(",
                                       "url(",
                                       "URL(",
                                       "url",
                                       "uRl",
                                       "u",
                                       "r",
                                       "l",
                                       "(",
                                       ")",
                                       ")",
                                       ")",
                                       "\"",
                                       "'",
                                       " ",
                                       "\t",
                                       "\n",
                                       "\x0B",
                                       "\f",
                                       "\r",
                                       "a",
                                       "a",
                                       "#",
                                       "a",
                                       "b.png",
                                       "/",
                                       QStringLiteral("\u00A0"),
                                       QStringLiteral("\u0085"),
                                       QStringLiteral("\u00FC"),
                                       QStringLiteral("\U0001F600"),
                                       "ur",
                                       "rl"};
    return ferrovane::testing::randomText(random, pieces, 12);
}

} // namespace

TEST(CssUrlSearch, ThePatternIsTheUrlTemplateAsTheSearchesFillItIn)
{
    cURLExtractor extractor;
    extractor.SetPattern(QStringLiteral("URL"), QString(), HTTP_Socket::kRegexCSS1);
    EXPECT_EQ(extractor.pattern(), kCssUrlPattern);
}

TEST(CssUrlSearch, FindsWhatTheRegularExpressionFindsFromEveryPosition)
{
    const QRegularExpression re(kCssUrlPattern, QRegularExpression::CaseInsensitiveOption);
    QRandomGenerator random(17);
    int found = 0;
    for (int i = 0; i < 300000; ++i) {
        const QString text = generated(random);
        CssUrlSearch search;
        ASSERT_EQ(ferrovane::testing::firstDifference(re, text, search, found), "");
    }
    EXPECT_GT(found, 50000); // the texts do hold matches
}

TEST(CssUrlSearch, TheExtractorWalksAPageAsTheRegularExpressionDoes)
{
    const QRegularExpression re(kCssUrlPattern, QRegularExpression::CaseInsensitiveOption);
    const QString page = QStringLiteral(
        "a{background:url( 'img/a.png' )} b{ background: URL(\"b.png\")} url(c)d) "
        "url(#x) url() url(e.png url(f(1).png) url( g.png ");
    const auto [expected, links] = ferrovane::testing::walks(re, page, QStringLiteral("URL"), QString(),
                                                             HTTP_Socket::kRegexCSS1);
    EXPECT_EQ(links, expected);
    // The template's own reading: no blank before a quote, the link up to the last ")" of its
    // run when nothing closes the run itself.
    EXPECT_EQ(links, (QStringList{"b.png", "c)d", "f(1).png"}));
}
