/*
 * Holds the delimiter and encoding choices as fixed tables and turns them into what the dialog and
 * the writer need. encodingRows and delimiterRows supply the pop-up rows; charsetNameOf and
 * charsetNameOfTag lead from a row text or a stored tag back to a charset name. IcuConverters
 * answers whether ICU can open a converter for an encoding and is the default behind
 * encodingConverters().
 */
#include "windows/export/core/ExportFormats.h"

#include <unicode/ucnv.h>

#include "text/Catalogue.h"

namespace ferrovane::exporting {

QList<DelimiterRow> delimiterRows()
{
    return {
        {0, GenericStrings::kDelTab(), QStringLiteral("\t")},
        {1, GenericStrings::kDelComma(), QStringLiteral(",")},
        {2, GenericStrings::kDelColon(), QStringLiteral(":")},
        {3, GenericStrings::kDelSemicolon(), QStringLiteral(";")},
        {4, Multilingua::kDelSpace(), QStringLiteral(" ")},
    };
}

// Repeats the delimiters of delimiterRows in the same order, so both tables and the upper limit of
// 4 must change together. Position 3 gives a semicolon; -1, the position of a pop-up without a
// selection, gives a null text.
QString delimiterAt(int position)
{
    static const char* const kDelimiters[] = {"\t", ",", ":", ";", " "};
    if (position < 0 || position > 4)
        return {};
    return QString::fromLatin1(kDelimiters[position]);
}

namespace {

// The text does two jobs: it is shown in the pop-up, and its part before the first blank is the
// charset name used for conversion. Rewording the description after the blank is harmless to the
// lookup, but changing the first word changes the encoding.
struct CharsetRow {
    const char16_t* text; // null for a separator
    qint64 tag;
};

// The tags are the program's own and reach the settings file: they must stay as they are.
constexpr CharsetRow kCharsetRows[] = {
    {nullptr, kSeparatorTag},
    {u"ISO-8859-1 Europe/America/Africa", 0},
    {u"ISO-8859-2 Eastern Europe", 1},
    {u"ISO-8859-3 SE Europe/miscellaneous", 2},
    {u"ISO-8859-4 Scandinavia/Baltic", 3},
    {u"ISO-8859-5 Cyrillic", 4},
    {u"ISO-8859-6 Arabic", 5},
    {u"ISO-8859-7 Greek", 6},
    {u"ISO-8859-8 Hebrew", 7},
    {u"ISO-8859-9 Turkish", 8},
    {u"ISO-8859-10 Lappish/Nordic/Eskimo", 9},
    {u"ISO-8859-13 Baltic", 10},
    {u"ISO-8859-14 Celtic", 11},
    {u"ISO-8859-15 Europe (\u20ac)", 50},
    {u"ISO-2022-JP Japanese", 12},
    {u"ISO-2022-CN Chinese Simplified", 13},
    {u"ISO-2022-KR Korean", 14},
    {nullptr, kSeparatorTag},
    {u"GBK Simplified Chinese", 90},
    {u"GB2312 Simplified Chinese", 100},
    {u"EUC-CN Simplified Chinese", 16},
    {u"HZ-GB-2312 HZ Chinese", 17},
    {u"X-EUC-TW Chinese Taiwan", 18},
    {u"Big5 Chinese Traditional", 19},
    {u"Big5-HKSCS Chinese Traditional (Hong Kong)", 110},
    {nullptr, kSeparatorTag},
    {u"Shift-JIS Japanese", 21},
    {u"EUC-JP Japanese", 60},
    {nullptr, kSeparatorTag},
    {u"KOI8-R Russian", 70},
    {nullptr, kSeparatorTag},
    {u"EUC-KR Korean", 80},
    {nullptr, kSeparatorTag},
    {u"US-ASCII Standard 7 bits ASCII", 23},
    {u"UTF-8 Universal Alphabet (Unicode UTF8)", 24},
    {u"UTF-16 Universal Alphabet (Unicode UTF16)", 25},
    {nullptr, kSeparatorTag},
    {u"Windows-1252 Windows Latin1", 27},
    {u"Windows-1250 Windows Latin2", 28},
    {u"Windows-1256 Windows Arabic", 29},
    {u"Windows-1257 Windows Baltic", 30},
    {u"Windows-1251 Windows Cyrillic", 31},
    {u"Windows-1253 Windows Greek", 32},
    {u"Windows-1255 Windows Hebrew", 33},
    {u"Windows-1254 Windows Turkish", 34},
    {u"Windows-1258 Windows Vietnamese", 35},
    {u"Windows-874 DOS/Windows Thai", 36},
};

class IcuConverters : public EncodingConverters {
public:
    bool hasConverter(const TextEncoding& encoding) override
    {
        if (encoding.isNil())
            return false;
        UErrorCode status = U_ZERO_ERROR;
        // The temporary Latin-1 bytes live until the end of this statement, long enough for the
        // call.
        UConverter* converter = ucnv_open(encoding.name().toLatin1().constData(), &status);
        if (!converter)
            return false;
        ucnv_close(converter);
        // ICU warnings count as success here, so a converter opened with a mere warning is
        // accepted.
        return U_SUCCESS(status);
    }
};

} // namespace

QList<EncodingRow> encodingRows()
{
    QList<EncodingRow> rows;
    rows.reserve(std::size(kCharsetRows) + 1);
    // "None" must stay the first row, because the dialog selects position 0 as its default. The
    // extra place reserved above is for this row.
    rows.append({GenericMenus::kNoneItem(), kNoneEncodingTag});
    for (const CharsetRow& row : kCharsetRows)
        rows.append({row.text ? QString::fromUtf16(row.text) : QString(), row.tag});
    return rows;
}

// "Big5-HKSCS Chinese Traditional (Hong Kong)" gives "Big5-HKSCS"; a text without a blank is
// returned whole.
QString charsetNameOf(const QString& rowText)
{
    const qsizetype blank = rowText.indexOf(u' ');
    return blank < 0 ? rowText : rowText.left(blank);
}

// Tag 24 gives "UTF-8" and tag 50 "ISO-8859-15". The first row with the tag wins, so a new row
// needs a tag of its own.
QString charsetNameOfTag(qint64 tag)
{
    if (tag == kNoneEncodingTag || tag == kSeparatorTag)
        return {};
    for (const CharsetRow& row : kCharsetRows)
        if (row.tag == tag && row.text)
            return charsetNameOf(QString::fromUtf16(row.text));
    return {};
}

} // namespace ferrovane::exporting

namespace ferrovane::platform {
template <>
exporting::EncodingConverters& Seam<exporting::EncodingConverters>::defaultInstance()
{
    // The static object is built at the first call and lasts for the rest of the run, so the
    // returned reference stays valid.
    static exporting::IcuConverters converters;
    return converters;
}
} // namespace ferrovane::platform
