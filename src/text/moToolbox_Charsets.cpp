// Internet charset names to ICU converters.
#include "text/moToolbox.h"

#include <unicode/ucnv.h>

#include "text/Charsets.h"

namespace moToolbox {

namespace {

// The converter named by alias; the alias itself when ICU has none, so that opening it fails
// and the caller reports the encoding as not available.
ferrovane::TextEncoding converter(const char* alias)
{
    const QByteArray opened = ferrovane::text::charsetConverter(alias);
    return ferrovane::TextEncoding(QString::fromLatin1(opened.isEmpty() ? QByteArray(alias) : opened));
}

struct CharsetRow {
    const char* name;
    // The converter the row gives; null: look up the row's own name.
    const char* encoding;
};

constexpr CharsetRow kCharsets[] = {
    {"ISO-8859-1", "ISO-8859-1"},
    {"ISO-8859-2", "ISO-8859-2"},
    {"ISO-8859-3", "ISO-8859-3"},
    {"ISO-8859-4", "ISO-8859-4"},
    {"ISO-8859-5", "ISO-8859-5"},
    {"ISO-8859-6", "ISO-8859-6"},
    {"ISO-8859-7", "ISO-8859-7"},
    {"ISO-8859-8", "ISO-8859-8"},
    {"ISO-8859-9", "ISO-8859-9"},
    {"ISO-8859-10", nullptr},
    {"ISO-8859-13", nullptr},
    {"ISO-8859-14", nullptr},
    {"ISO-8859-15", nullptr},
    {"ISO-2022-JP", nullptr},
    {"ISO-2022-CN", nullptr},
    {"ISO-2022-KR", nullptr},
    {"GBK", "windows-936"},
    {"GB2312", "x-mac-chinesesimp"},
    {"EUC-CN", nullptr},
    {"HZ-GB-2312", nullptr},
    {"EUC-TW", nullptr},
    {"Big5", "x-mac-chinesetrad"},
    {"Big5-HKSCS", nullptr},
    {"Shift-JIS", "Shift_JIS"},
    {"EUC-JP", nullptr},
    {"KOI8-R", "KOI8-R"},
    {"EUC-KR", "x-mac-korean"},
    {"US-SCSII", "US-ASCII"},
    {"UTF-8", "UTF-8"},
    {"UTF-16", "UTF-16"},
    {"UTF-16LE", "UTF-16LE"},
    {"UTF-16BE", "UTF-16BE"},
    {"UTF-32", "UTF-32"},
    {"UTF-32LE", "UTF-32LE"},
    {"UTF-32BE", "UTF-32BE"},
    {"windows-1252", "windows-1252"},
    {"windows-1250", "windows-1250"},
    {"windows-1256", "windows-1256"},
    {"windows-1257", "windows-1257"},
    {"windows-1251", "windows-1251"},
    {"windows-1253", "windows-1253"},
    {"windows-1255", "windows-1255"},
    {"windows-1254", "windows-1254"},
    {"windows-1258", "windows-1258"},
    // The Windows Thai code page, not the Mac one.
    {"x-mac-thai", "windows-874"},
};

} // namespace

ferrovane::TextEncoding Internet_CharsetToEncoding(const QString& name)
{
    QString cleaned = name;
    cleaned.remove(u'"');
    cleaned = cleaned.trimmed();
    const QByteArray latin = cleaned.toLatin1();

    if (const QByteArray known = ferrovane::text::charsetConverter(latin); !known.isEmpty())
        return ferrovane::TextEncoding(QString::fromLatin1(known));
    for (const CharsetRow& row : kCharsets) {
        if (cleaned.compare(QLatin1String(row.name), Qt::CaseInsensitive) != 0)
            continue;
        if (row.encoding)
            return converter(row.encoding);
        const QByteArray own = ferrovane::text::charsetConverter(row.name);
        return own.isEmpty() ? ferrovane::TextEncoding() : ferrovane::TextEncoding(QString::fromLatin1(own));
    }
    return ferrovane::TextEncoding(QString::fromLatin1(ucnv_getDefaultName()));
}

} // namespace moToolbox
