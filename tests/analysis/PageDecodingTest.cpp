// Which charset a fetched page is read by, and the text it gives.
#include <gtest/gtest.h>

#include "Printers.h"

#include "analysis/PageDecoding.h"

using namespace ferrovane::analysis;

namespace {
const QByteArray kLatin1Page = "<html><body>m\xFC"
                               "ller@beispiel.de caf\xE9</body></html>";
const QString kLatin1Text = QStringLiteral("<html><body>m\u00FCller@beispiel.de caf\u00E9</body></html>");
} // namespace

TEST(PageDecoding, TheReplyThenTheByteOrderMarkThenTheMetaThenUtf8)
{
    struct Case {
        const char* what;
        QByteArray page;
        QByteArray contentType;
        QByteArray charset;
    };
    const Case cases[] = {
        {"reply", kLatin1Page, "text/html; charset=ISO-8859-1", "windows-1252"},
        {"quoted, upper case", kLatin1Page, "text/html;CHARSET=\"windows-1251\"", "windows-1251"},
        {"reply before meta", "<meta charset=\"koi8-r\">", "text/html; charset=utf-8", "utf-8"},
        {"unknown reply charset falls through", "<meta charset=koi8-r>", "text/html; charset=no-such",
         "koi8-r"},
        {"byte-order mark", "\xEF\xBB\xBF<meta charset=\"windows-1251\">", "text/html", "UTF-8"},
        {"utf-16 mark", "\xFF\xFE<\0h\0", "text/html", "UTF-16LE"},
        {"meta charset", "<html><head><meta charset='windows-1251'>", "text/html", "windows-1251"},
        {"meta http-equiv", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-2\">",
         "", "iso-8859-2"},
        {"meta says utf-16 of a page read as bytes", "<meta charset=\"utf-16\">", "text/html", "UTF-8"},
        {"charset outside a meta", "<p>charset=koi8-r</p>", "text/html", "UTF-8"},
        {"nothing", "<html>plain</html>", "text/html", "UTF-8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageCharset(c.page, c.contentType), c.charset) << c.what;
}

TEST(PageDecoding, PagesInOtherCharsetsGiveTheirText)
{
    EXPECT_EQ(decodePage(kLatin1Page, "text/html; charset=iso-8859-1"), kLatin1Text);
    // windows-1252 beyond Latin-1: the euro sign.
    EXPECT_EQ(decodePage("\x80 5", "text/html; charset=iso-8859-1"), QStringLiteral("\u20AC 5"));
    const QByteArray cyrillic = "<meta charset=\"windows-1251\"><p>\xCF\xF0\xE8\xE2\xE5\xF2</p>";
    EXPECT_EQ(decodePage(cyrillic, "text/html"),
              QStringLiteral("<meta charset=\"windows-1251\"><p>\u041F\u0440\u0438\u0432\u0435\u0442</p>"));
    EXPECT_EQ(decodePage("\xEF\xBB\xBFm\xC3\xBC"
                         "ller",
                         "text/html"),
              QStringLiteral("m\u00FCller"));
    EXPECT_EQ(decodePage(QByteArray("\xFF\xFEm\0\xFC\0", 6), "text/html"), QStringLiteral("m\u00FC"));
    // A multi-byte charset whose text needs more room than its bytes would not.
    EXPECT_EQ(decodePage("\x82\xA0", "text/html; charset=Shift_JIS"), QStringLiteral("\u3042"));
    // Bytes that are not UTF-8 in a page without a charset.
    EXPECT_EQ(decodePage("caf\xE9", "text/html"), QStringLiteral("caf\uFFFD"));
}
