#include <gtest/gtest.h>

#include "analysis/CharacterReferences.h"

using namespace ferrovane::analysis;

// Names from each group of the table, their case, and what is no reference at all.
TEST(CharacterReferences, ValuesAreReadAsTheirCharacters)
{
    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case cases[] = {
        {"&nbsp;&iexcl;&Agrave;&THORN;&szlig;&yuml;", "\u00A0\u00A1\u00C0\u00DE\u00DF\u00FF"},
        {"&Alpha;&alpha;&Omega;&omega;&sigmaf;&thetasym;&upsih;&piv;",
         "\u0391\u03B1\u03A9\u03C9\u03C2\u03D1\u03D2\u03D6"},
        {"&OElig;&oelig;&Scaron;&fnof;&euro;&trade;&hellip;&larr;&hArr;&forall;&loz;&diams;&zwnj;&rsaquo;",
         "\u0152\u0153\u0160\u0192\u20AC\u2122\u2026\u2190\u21D4\u2200\u25CA\u2666\u200C\u203A"},
        {"&amp;&AMP;&lt;&LT;&gt;&quot;&apos;&COPY;&REG;", "&&<<>\"'\u00A9\u00AE"},
        {"&#x1F600;&#128512;&#64;", "\U0001F600\U0001F600@"},
        // An attribute value reads only references that end in ";".
        {"&Amp;&AUML;&ouml&foo;&#38x&#;&#0;&#xD800;&#x110000;&thetasymx;&;&",
         "&Amp;&AUML;&ouml&foo;&#38x&#;&#0;&#xD800;&#x110000;&thetasymx;&;&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeCharacterReferences(QString::fromUtf8(c.text)), QString::fromUtf8(c.decoded))
            << c.text;
}
