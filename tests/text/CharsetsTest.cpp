// Which converter a charset name resolves to: the names replies and pages give, read by the page
// decoder, and the names of the export menu, read by the toolbox.
#include <unicode/ucnv.h>

#include <gtest/gtest.h>

#include "text/Charsets.h"

using ferrovane::text::charsetConverter;

TEST(CharsetNames, ResolveToTheConverterICUOpensForThem)
{
    struct Case {
        const char* name;
        const char* converter;
    };
    const Case cases[] = {
        // As replies and pages write them: any case, with or without the punctuation.
        {"utf-8", "UTF-8"},
        {"UTF8", "UTF-8"},
        {"ISO-8859-1", "ISO-8859-1"},
        {"latin1", "ISO-8859-1"},
        {"iso-8859-2", "ibm-912_P100-1995"},
        {"koi8-r", "ibm-878_P100-1996"},
        {"windows-1251", "ibm-5347_P100-1998"},
        {"Shift_JIS", "ibm-943_P15A-2003"},
        {"Shift-JIS", "ibm-943_P15A-2003"},
        {"utf-16", "UTF-16"},
        // Names ICU knows by no IANA or MIME entry, and experimental names without their prefix.
        {"EUC-CN", "ibm-1383_P110-1999"},
        {"euc-tw", "euc-tw-2014"},
        {"X-EUC-TW", "euc-tw-2014"},
        {"Windows-874", "windows-874-2000"},
        // A name ICU knows but cannot convert, names no one knows, and no name: no converter.
        {"x-mac-thai", ""},
        {"US-SCSII", ""},
        {"no-such-charset", ""},
        {"x-", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(charsetConverter(c.name).toStdString(), c.converter) << c.name;
}

TEST(CharsetNames, EveryConverterGivenOpens)
{
    for (const char* name : {"GBK", "GB2312", "Big5", "Big5-HKSCS", "HZ-GB-2312", "EUC-JP", "EUC-KR",
                             "ISO-2022-JP", "ISO-8859-15", "UTF-32LE", "windows-1258", "x-euc-tw"}) {
        const QByteArray converter = charsetConverter(name);
        ASSERT_FALSE(converter.isEmpty()) << name;
        UErrorCode status = U_ZERO_ERROR;
        UConverter* opened = ucnv_open(converter.constData(), &status);
        EXPECT_TRUE(opened && U_SUCCESS(status)) << name << " -> " << converter.constData();
        ucnv_close(opened);
    }
}
