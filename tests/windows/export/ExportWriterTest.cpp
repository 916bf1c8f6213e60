/*
 * Checks the export writer at three levels: the exact bytes writeExport() puts on a device,
 * whether a strict reader gets the same fields back, and how exportToFileOrAlert() replaces a file
 * on disk. The byte tests write to a memory buffer, so no file system is involved. The file tests
 * swap the save-file factory through a scoped seam to make writing, flushing or committing fail,
 * then look at four things together: the old file, the folder, the alert and the error log.
 * Options are built by hand, or by ExportOptions::fromMain() from the application object's
 * preferences.
 */
#include <optional>
#include <utility>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "FailingSaveFiles.h"
#include "base/FileIO.h"
#include "settings/SaveFileFactory.h"
#include "text/moToolbox.h"
#include "windows/export/core/ExportFormats.h"
#include "windows/export/core/ExportWriter.h"

using namespace ferrovane;
using namespace ferrovane::exporting;

namespace {

// Bytes are compared as spaced hex text so that a failure shows readable values even for
// Shift-JIS, UTF-16 or control bytes.
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// The encoding the dialog's OK takes from a row text of the encoding pop-up.
TextEncoding encodingOfRow(const char* rowText)
{
    // Takes the same two steps as the program: the row text is cut at the first blank to a charset
    // name, and the name is resolved. "Shift-JIS Japanese" becomes "Shift-JIS" and then ICU's
    // converter for it.
    return moToolbox::Internet_CharsetToEncoding(charsetNameOf(QString::fromUtf8(rowText)));
}

struct BytesCase {
    const char* name;
    const char* fields; // "a" address, "u" page URL, "t" page title
    const char* delimiter;
    const char* encodingRow; // a row text of the encoding pop-up; "" for no conversion
    bool headers;
    bool brackets;
    std::vector<AddressRow> rows;
    // A byte array and not a C string, because UTF-16 output contains zero bytes, at which a C
    // string would end.
    QByteArray expected;
};

ExportOptions optionsOf(const BytesCase& c)
{
    ExportOptions o;
    // The letters in the field text act as a set: "ut" and "tu" give the same options, since the
    // column order is fixed by the writer as address, URL, title.
    const QByteArray f(c.fields);
    o.address = f.contains('a');
    o.pageUrl = f.contains('u');
    o.pageTitle = f.contains('t');
    o.delimiter = QString::fromUtf8(c.delimiter);
    // With an empty row text the encoding stays as ExportOptions creates it. That differs from the
    // "None" row, which is resolved like any other name.
    if (*c.encodingRow)
        o.encoding = encodingOfRow(c.encodingRow);
    o.headers = c.headers;
    o.encloseAddress = c.brackets;
    return o;
}

const AddressRow kAnn{QStringLiteral("ann@example.com"), QStringLiteral("http://example.com/a"),
                      QStringLiteral("Home")};
const AddressRow kBob{QStringLiteral("bob@example.com"), QStringLiteral("http://example.com/b"), QString()};

// TEST_P needs both bases: the application fixture for the set-up, and the parameter interface
// that delivers one BytesCase to each run.
class ExportBytes : public ferrovane::testing::AppFixture, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(ExportBytes, FileHoldsExactlyTheseBytes)
{
    const BytesCase& c = GetParam();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const ExportResult r = writeExport(buffer, c.rows, optionsOf(c));
    // A failed write ends the test here with its reason, so that a byte comparison of partial
    // output does not hide the cause.
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(hex(buffer.data()), hex(c.expected)) << c.name;
}

// The expected lines for the two sample rows with the address field alone; a line end is a single
// LF, also after the last row.
const QByteArray kTwoAddresses = "ann@example.com\nbob@example.com\n";

// Rules pinned by this table: a delimiter is written only if the line already holds text, so an
// empty URL before title T gives "T", while an empty title after a URL leaves a trailing
// delimiter. Brackets count as text, so an empty address gives "<>,u". A field is quoted only for
// a quote or the delimiter in use. CR LF becomes one blank, as does a lone CR or LF. The UTF-16
// case passes its length because of the zero bytes: 19 header characters and 4 row characters, two
// bytes each, make 46.
INSTANTIATE_TEST_SUITE_P(
    Table, ExportBytes,
    ::testing::Values(
        BytesCase{"tab_header_address_only",
                  "a",
                  "\t",
                  "",
                  true,
                  false,
                  {kAnn, kBob},
                  "E-mail Address\n" + kTwoAddresses},
        BytesCase{"no_header_first_line_is_row_0", "a", "\t", "", false, false, {kAnn, kBob}, kTwoAddresses},
        BytesCase{"tab_all_fields",
                  "aut",
                  "\t",
                  "",
                  true,
                  false,
                  {kAnn},
                  "E-mail Address\tURL\tPage Title\nann@example.com\thttp://example.com/a\tHome\n"},
        BytesCase{"comma_empty_title_keeps_delimiter",
                  "ut",
                  ",",
                  "",
                  false,
                  false,
                  {kBob},
                  "http://example.com/b,\n"},
        BytesCase{"colon_quotes_a_url",
                  "au",
                  ":",
                  "",
                  false,
                  false,
                  {kAnn},
                  "ann@example.com:\"http://example.com/a\"\n"},
        BytesCase{"semicolon_header_and_brackets",
                  "au",
                  ";",
                  "",
                  true,
                  true,
                  {kAnn},
                  "E-mail Address;URL\n<ann@example.com>;http://example.com/a\n"},
        BytesCase{"space", "at", " ", "", false, false, {kAnn}, "ann@example.com Home\n"},
        BytesCase{"empty_url_gets_no_delimiter_in_front_of_title",
                  "ut",
                  ",",
                  "",
                  false,
                  false,
                  {{QStringLiteral("x@y.z"), QString(), QStringLiteral("T")}},
                  "T\n"},
        BytesCase{"brackets_around_an_empty_address",
                  "au",
                  ",",
                  "",
                  false,
                  true,
                  {{QString(), QStringLiteral("u"), QString()}},
                  "<>,u\n"},
        BytesCase{"a_field_with_the_delimiter_or_a_quote_is_quoted",
                  "aut",
                  ",",
                  "",
                  false,
                  false,
                  {{QStringLiteral("a@b.c"), QStringLiteral("http://x/?a=1;b"),
                    QStringLiteral("M\u00fcller, S\u00f6hne & Co \"Z\u00fcrich\"")}},
                  "a@b.c,http://x/?a=1;b,\"M\xc3\xbcller, S\xc3\xb6hne & Co \"\"Z\xc3\xbcrich\"\"\"\n"},
        BytesCase{"space_quotes_the_header_texts_with_a_blank",
                  "at",
                  " ",
                  "",
                  true,
                  true,
                  {{QStringLiteral("a@b.c"), QString(), QStringLiteral("Home")}},
                  "\"E-mail Address\" \"Page Title\"\n<a@b.c> Home\n"},
        BytesCase{"a_quoted_field_after_line_breaks_became_blanks",
                  "t",
                  ";",
                  "",
                  false,
                  false,
                  {{QString(), QString(), QStringLiteral("Say \"hi\"\r\nnow")}},
                  "\"Say \"\"hi\"\" now\"\n"},
        BytesCase{"no_field_gives_empty_lines", "", "\t", "", true, false, {kAnn, kBob}, "\n\n\n"},
        BytesCase{"line_breaks_in_a_field_become_one_blank_each",
                  "at",
                  "\t",
                  "",
                  false,
                  false,
                  {{QStringLiteral("a@b.c"), QString(), QStringLiteral("One\r\nTwo\rThree\nFour\n\n")}},
                  "a@b.c\tOne Two Three Four  \n"},
        BytesCase{"none_row_is_utf8",
                  "t",
                  "\t",
                  "None",
                  false,
                  false,
                  {{QString(), QString(), QStringLiteral("J\u00f6rg \u20ac")}},
                  "J\xc3\xb6rg \xe2\x82\xac\n"},
        BytesCase{"utf8_row",
                  "t",
                  "\t",
                  "UTF-8 Universal Alphabet (Unicode UTF8)",
                  false,
                  false,
                  {{QString(), QString(), QStringLiteral("\u00e9")}},
                  "\xc3\xa9\n"},
        BytesCase{"latin1_with_unmappable_euro",
                  "at",
                  ";",
                  "ISO-8859-1 Europe/America/Africa",
                  true,
                  false,
                  {{QStringLiteral("j\u00f6rg@example.de"), QString(), QStringLiteral("5 \u20ac")}},
                  QByteArray("E-mail Address;Page Title\nj\xf6rg@example.de;5 ?\n")},
        BytesCase{"windows_1252_has_the_euro",
                  "t",
                  "\t",
                  "Windows-1252 Windows Latin1",
                  false,
                  false,
                  {{QString(), QString(), QStringLiteral("5 \u20ac")}},
                  "5 \x80\n"},
        BytesCase{
            "utf16_big_endian_without_bom_and_a_two_byte_line_end",
            "au",
            ",",
            "UTF-16 Universal Alphabet (Unicode UTF16)",
            true,
            false,
            {{QStringLiteral("a"), QStringLiteral("\u00e9"), QString()}},
            QByteArray("\0E\0-\0m\0a\0i\0l\0 \0A\0d\0d\0r\0e\0s\0s\0,\0U\0R\0L\0\n\0a\0,\0\xe9\0\n", 46)},
        BytesCase{"shift_jis",
                  "at",
                  "\t",
                  "Shift-JIS Japanese",
                  false,
                  false,
                  {{QStringLiteral("a@b.jp"), QString(), QStringLiteral("\u65e5\u672c")}},
                  "a@b.jp\t\x93\xfa\x96\x7b\n"},
        BytesCase{"iso_2022_jp_returns_to_ascii_before_the_line_end",
                  "t",
                  "\t",
                  "ISO-2022-JP Japanese",
                  false,
                  false,
                  {{QString(), QString(), QStringLiteral("\u65e5\u672c")},
                   {QString(), QString(), QStringLiteral("\u65e5")}},
                  "\x1b$BF|K\\\x1b(B\n\x1b$BF|\x1b(B\n"}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

// A strict reader of delimited text as RFC 4180 defines it, for any one-character delimiter and
// the LF line end: a field is either bare (no quote in it) or quoted whole, with its inner quotes
// doubled. Anything else, such as a quote inside a bare field or text after a closing quote, is
// an error (none returned).
std::optional<QList<QStringList>> readStrictCsv(const QString& text, QChar delimiter)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    if (text.isEmpty())
        return records;
    // Each record must end with LF. This check also bounds the scans below: a bare field stops at
    // the last LF at the latest, and a character still follows any closing quote, so text[i] needs
    // no range test there.
    if (!text.endsWith(u'\n'))
        return std::nullopt;
    while (i < text.size()) {
        if (text[i] == u'"') {
            // Starts behind the opening quote. Here the range test is needed, since inside quotes
            // an LF is plain content and the scan can run past the last one, as with "a and no
            // closing quote.
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == u'"') {
                    // Two quotes in a row stand for one quote in the content. The extra step skips
                    // the second, so it is not taken for the closing quote.
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    // Steps over the closing quote, so that i stands on the character that has to
                    // end the field.
                    ++i;
                    break;
                }
                field += text[i];
            }
            if (text[i] != delimiter && text[i] != u'\n')
                return std::nullopt;
        } else {
            // A bare field may be empty: the loop then ends at once and an empty field is
            // recorded. A CR is refused here, which rejects files with CR LF line ends.
            for (; text[i] != delimiter && text[i] != u'\n'; ++i) {
                if (text[i] == u'"' || text[i] == u'\r')
                    return std::nullopt;
                field += text[i];
            }
        }
        // Taking the field and clearing it in one step keeps text from leaking into the next
        // field; the record is handled the same way below.
        record << std::exchange(field, QString());
        // Steps over the character that ended the field. A delimiter keeps the record open, so a
        // delimiter right before the LF yields one more empty field.
        if (text[i++] == u'\n')
            records << std::exchange(record, QStringList());
    }
    return records;
}

TEST(StrictCsvReader, RejectsWhatRfc4180Forbids)
{
    // Checks the reader itself before other tests rely on it. The first record has three fields:
    // a, then b,"c" with its doubled quotes undone, then an empty one between the last delimiter
    // and the LF. The second begins with a delimiter and so with an empty field.
    EXPECT_EQ(readStrictCsv(QStringLiteral("a,\"b,\"\"c\"\"\",\n,x\n"), u','),
              (QList<QStringList>{{"a", "b,\"c\"", ""}, {"", "x"}}));
    // In order: a quote inside a bare field, text after a closing quote, a quote left open, a
    // missing final LF, and a CR before the LF.
    for (const char* bad : {"a\"b\n", "\"a\"b\n", "\"a\n", "a,b", "a\r\n"})
        EXPECT_FALSE(readStrictCsv(QString::fromLatin1(bad), u',')) << bad;
}

// Every delimiter, with fields that hold each delimiter, quotes, line breaks and nothing: the
// file reads back field for field, line breaks as blanks, and each record on a line of its own.
class ExportFields : public ferrovane::testing::AppFixture {};

TEST_F(ExportFields, AwkwardFieldsReadBackFieldForFieldWithEveryDelimiter)
{
    const std::vector<AddressRow> rows = {
        {QStringLiteral("o'neil@example.ie"), QStringLiteral("http://example.com/a;b?c=d:e&f=g,h"),
         QStringLiteral("M\u00fcller, S\u00f6hne & Co \"Z\u00fcrich\"")},
        {QStringLiteral("ann@example.com"), QString(), QStringLiteral("Tab\there; colon: here")},
        {QStringLiteral("bob@example.com"), QStringLiteral("http://example.com/"),
         QStringLiteral("Two\r\nlines \"\"")},
        {QStringLiteral("eve@example.com"), QStringLiteral("http://example.com/\"q\""), QString()},
    };
    for (const DelimiterRow& d : delimiterRows()) {
        ExportOptions o;
        // With all three fields and brackets on, the address column holds at least "<>", so the
        // delimiters are written and the column count stays at three even where the URL or title
        // is empty.
        o.address = o.pageUrl = o.pageTitle = true;
        o.headers = true;
        o.encloseAddress = true;
        o.delimiter = d.delimiter;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(writeExport(buffer, rows, o).ok);
        // No encoding is set in these options, and the output is then read as UTF-8.
        const QString text = QString::fromUtf8(buffer.data());
        const auto read = readStrictCsv(text, d.delimiter[0]);
        ASSERT_TRUE(read) << d.text.toStdString() << ":\n" << text.toStdString();
        // One record more than rows, for the header. A line break left in a field would not raise
        // this count if the field were quoted, which is why the contents are compared as well.
        ASSERT_EQ(read->size(), qsizetype(rows.size() + 1)) << d.text.toStdString();
        EXPECT_EQ(read->at(0), (QStringList{"E-mail Address", "URL", "Page Title"})) << d.text.toStdString();
        for (size_t r = 0; r < rows.size(); ++r) {
            QString title = rows[r].pageTitle;
            // Among the sample titles only CR LF occurs, and the writer turns the pair into one
            // blank, so the expected title gets the same change.
            title.replace(QLatin1String("\r\n"), QLatin1String(" "));
            // An empty URL keeps its delimiter: it follows a non-empty address.
            EXPECT_EQ(read->at(qsizetype(r) + 1),
                      (QStringList{u'<' + rows[r].address + u'>', rows[r].pageUrl, title}))
                << d.text.toStdString() << " row " << r;
        }
    }
}

// Fixture for exports to real paths inside the test's own root folder, with the error log directed
// there too. The default options are the address alone, the tab, no header and no encoding, which
// for the two sample rows gives exactly kTwoAddresses.
class ExportFile : public ferrovane::testing::AppFixture {
protected:
    ExportFile()
    {
        // The log folder is created before it is handed to the application, so that failures can
        // be logged from the first export on.
        fileio::makePrivateFolder(logFolder());
        app->Folder_ErrorLogs = FolderItem(logFolder());
        options.address = true;
        options.delimiter = QStringLiteral("\t");
    }
    QString logFolder() const { return root.path() + QStringLiteral("/logs"); }
    // The day in the file name is fixed, so this finds the log only while the program takes that
    // day for today.
    QString errorLog() const { return readText(logFolder() + QStringLiteral("/Error Log 2026-03-07.log")); }

    ExportOptions options;
    std::vector<AddressRow> rows{kAnn, kBob};
    // Names the place of the failure; exportToFileOrAlert() puts it at the front of the log entry,
    // where the tests look for it.
    const QString place = QStringLiteral("[Dlg_Dumper] List_Export (method)");
};

TEST_F(ExportFile, ReplacesAnExistingFile)
{
    const QString path = root.path() + QStringLiteral("/Results.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file, 500 bytes, is longer than the 32 bytes that replace it, so a write over the
    // old content without shortening it would leave some x behind.
    old.write(QByteArray(500, 'x'));
    old.close();

    ASSERT_TRUE(exportToFileOrAlert(path, rows, options, place));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kTwoAddresses);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ExportFile, FailuresToCreateOrWriteAreShownWithTheFileAndTheReasonAndLogged)
{
    // Three ways in which a path cannot take the file: its folder is missing, it is a folder
    // itself, or it is a device. The texts come partly from the system, so only a piece is
    // compared, without regard to case.
    struct Case {
        QString path;
        const char* reason; // a part of the system's reason
    };
    const Case cases[] = {
        {root.path() + QStringLiteral("/no such folder/Results.txt"), "No such file or directory"},
        {root.path(), "directory"},
        // Renaming over a device would replace it.
        {QStringLiteral("/dev/full"), "Not a regular file"},
    };
    for (const Case& c : cases) {
        // The recorder keeps alerts across passes; clearing it makes the count of one below refer
        // to this pass.
        alerts.shown.clear();
        EXPECT_FALSE(exportToFileOrAlert(c.path, rows, options, place)) << c.path.toStdString();
        ASSERT_EQ(alerts.shown.size(), 1u) << c.path.toStdString();
        const platform::AlertRequest& a = alerts.shown.front();
        EXPECT_EQ(a.icon, platform::AlertIcon::Stop);
        EXPECT_TRUE(a.message.contains(c.path)) << a.message.toStdString();
        EXPECT_TRUE(a.explanation.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << a.explanation.toStdString();
        EXPECT_EQ(a.actionCaption, QStringLiteral("OK"));
        EXPECT_FALSE(a.cancelVisible);
        EXPECT_TRUE(errorLog().contains(place + QStringLiteral(" - Export to \"") + c.path))
            << errorLog().toStdString();
    }
    EXPECT_EQ(rows.size(), 2u);
}

// Characters the encoding cannot hold are written as "?" and counted, with the first line
// holding one: -1 the header line, else the row.
TEST_F(ExportFile, CharactersTheEncodingCannotHoldAreCounted)
{
    // One export with its expected loss. Rows are counted from 0 here, and firstRow is empty when
    // nothing was lost.
    struct Case {
        const char* encodingRow;
        bool headers;
        std::vector<AddressRow> rows;
        qint64 lost;
        std::optional<qint64> firstRow;
        QByteArray expected;
    };
    const AddressRow ascii{QStringLiteral("ann@example.com"), {}, {}};
    const AddressRow umlauts{QStringLiteral("j\u00f6hn@ex\u00e4mple.de"), {}, {}};
    const AddressRow euro{QStringLiteral("5\u20ac@b.de"), {}, {}};
    const AddressRow japanese{QStringLiteral("\u65e5\u672c@b.jp"), {}, {}};
    const AddressRow emoji{QStringLiteral("a\U0001F600@b.de"), {}, {}};
    // In the second case the emoji takes two UTF-16 units in a QString but counts as one character
    // and becomes one "?"; with two Japanese characters that makes 3, the first in row 1. In the
    // ISO-2022-JP case with a header, the header line is plain ASCII and does not shift the row
    // number: two umlauts and a euro sign make 3, again from row 1.
    const Case cases[] = {
        {"ISO-8859-1 Europe/America/Africa",
         false,
         {ascii, umlauts, euro},
         1,
         2,
         "ann@example.com\nj\xf6hn@ex\xe4mple.de\n5?@b.de\n"},
        {"ISO-8859-1 Europe/America/Africa",
         false,
         {ascii, emoji, japanese},
         3,
         1,
         "ann@example.com\na?@b.de\n??@b.jp\n"},
        {"Shift-JIS Japanese",
         false,
         {japanese, umlauts, ascii},
         2,
         1,
         "\x93\xfa\x96\x7b@b.jp\nj?hn@ex?mple.de\nann@example.com\n"},
        {"ISO-2022-JP Japanese",
         true,
         {ascii, umlauts, euro},
         3,
         1,
         "E-mail Address\nann@example.com\nj?hn@ex?mple.de\n5?@b.de\n"},
        {"ISO-2022-JP Japanese", false, {japanese}, 0, std::nullopt, "\x1b$BF|K\\\x1b(B@b.jp\n"},
        {"UTF-8 Universal Alphabet (Unicode UTF8)",
         false,
         {umlauts, japanese, emoji},
         0,
         std::nullopt,
         "j\xc3\xb6hn@ex\xc3\xa4mple.de\n\xe6\x97\xa5\xe6\x9c\xac@b.jp\na\xf0\x9f\x98\x80@b.de\n"},
    };
    for (const Case& c : cases) {
        options.encoding = encodingOfRow(c.encodingRow);
        options.headers = c.headers;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const ExportResult r = writeExport(buffer, c.rows, options);
        ASSERT_TRUE(r.ok) << c.encodingRow;
        EXPECT_EQ(r.lostCharacters, c.lost) << c.encodingRow;
        EXPECT_EQ(r.firstLossyRow, c.firstRow) << c.encodingRow;
        EXPECT_EQ(hex(buffer.data()), hex(c.expected)) << c.encodingRow;
    }
}

// After the file is written, one caution names the encoding as the user chose it, the count and
// the first row holding such a character.
TEST_F(ExportFile, ALossyExportEndsWithOneCaution)
{
    const QString path = root.path() + QStringLiteral("/Results.txt");
    // The tag and the encoding are set together, as the dialog's OK would leave them. The message
    // takes its charset name from the user's choice, not from ICU's converter name.
    app->Exportation_SelectedEncoding = 12;
    app->Exportation_Encoding = encodingOfRow("ISO-2022-JP Japanese");
    app->Prefs_ExportFields = QStringLiteral("1;0;0");
    app->Prefs_ExportDelimiter = QStringLiteral("\t");
    app->Exportation_Headers = false;
    const std::vector<AddressRow> lossy{
        kAnn, {QStringLiteral("j\u00f6hn@ex\u00e4mple.de"), {}, {}}, {QStringLiteral("\u00e9@b.c"), {}, {}}};
    // A loss is no failure: the function returns true and the file is complete, with "?" in place
    // of the lost characters.
    ASSERT_TRUE(exportToFileOrAlert(path, lossy, ExportOptions::fromMain(*app), place));
    EXPECT_EQ(readText(path), QStringLiteral("ann@example.com\nj?hn@ex?mple.de\n?@b.c\n"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    const platform::AlertRequest& a = alerts.shown.front();
    EXPECT_EQ(a.icon, platform::AlertIcon::Caution);
    EXPECT_EQ(
        a.message,
        QStringLiteral("ISO-2022-JP cannot hold 3 of the exported characters: they were written as \"?\"."));
    // The alert counts rows from 1, while the writer counts from 0: index 1 is shown as row 2. The
    // address appears as it was before conversion, so that the user can find it. The two umlauts
    // there and one letter in the next row make the 3 in the message.
    EXPECT_EQ(a.explanation, QStringLiteral("The first is in row 2: j\u00f6hn@ex\u00e4mple.de"));
    EXPECT_EQ(a.actionCaption, QStringLiteral("OK"));
    EXPECT_FALSE(a.cancelVisible);

    alerts.shown.clear();
    ASSERT_TRUE(exportToFileOrAlert(path, rows, ExportOptions::fromMain(*app), place));
    EXPECT_TRUE(alerts.shown.empty()) << "nothing lost, nothing said";
}

// A save file that takes limit bytes and then fails, as a full disk does.
class FailingAfter : public QSaveFile {
public:
    FailingAfter(const QString& path, qint64 limit)
        : QSaveFile(path)
        , m_left(limit)
    {
    }

protected:
    // QIODevice::write() hands its data to this function, so the failure comes back from the write
    // call itself and not from a later flush.
    qint64 writeData(const char* data, qint64 len) override
    {
        // Passes on what still fits and then reports failure for the whole block: with 10 bytes
        // left and 16 to write, 10 go through and the result is -1. From then on nothing is left,
        // so further data fails at once.
        const qint64 n = std::min(len, m_left);
        if (n > 0)
            QSaveFile::writeData(data, n);
        m_left -= n;
        if (n == len)
            return len;
        // The text has to be set by hand, since the base class has met no error of its own; the
        // alert is expected to show it.
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }

private:
    qint64 m_left;
};

class FailingAfterSaveFiles : public settings::SaveFileFactory {
public:
    explicit FailingAfterSaveFiles(qint64 limit)
        : m_limit(limit)
    {
    }
    // The caller owns the file it gets, and each new file starts with the full limit.
    std::unique_ptr<QSaveFile> create(const QString& path) override
    {
        return std::make_unique<FailingAfter>(path, m_limit);
    }

private:
    qint64 m_limit;
};

TEST_F(ExportFile, AFailedWriteLeavesTheOldFileByteForByteAndNoOtherFile)
{
    const QString folder = root.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Results.txt");
    QByteArray old;
    // The old content holds each byte value once, including zero, CR and LF, so a cut or a text
    // conversion would show.
    for (int i = 0; i < 256; ++i)
        old += char(i);
    std::vector<AddressRow> many;
    // 5000 lines come to 103,890 bytes, more than the largest limit below, so the export fails at
    // each of them. A shorter list could fit and succeed.
    for (int i = 0; i < 5000; ++i)
        many.push_back({QStringLiteral("user%1@example.com").arg(i), {}, {}});

    // The limits put the failure at the first byte, inside the first line of 18 bytes, and at two
    // points well into the output.
    for (qint64 limit : {qint64(0), qint64(10), qint64(16384), qint64(60000)}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
        f.close();
        alerts.shown.clear();
        // Declared before the seam and so destroyed after it; at the end of the pass the seam goes
        // first, while the factory still exists.
        FailingAfterSaveFiles failing(limit);
        platform::ScopedSeam<settings::SaveFileFactory> seam(failing);
        EXPECT_FALSE(exportToFileOrAlert(path, many, options, place)) << limit;
        ASSERT_EQ(alerts.shown.size(), 1u) << limit;
        EXPECT_TRUE(alerts.shown.front().explanation.contains(QStringLiteral("No space left on device")))
            << alerts.shown.front().explanation.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old) << limit;
        f.close();
        // Hidden files are listed too, because a temporary file left beside the target could be
        // hidden.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Results.txt")})
            << limit;
    }

    // Without an old file, a failure leaves none.
    QFile::remove(path);
    // The limit of 100 bytes lets the export begin, so the check covers a file that was already
    // partly written.
    FailingAfterSaveFiles failing(100);
    platform::ScopedSeam<settings::SaveFileFactory> seam(failing);
    EXPECT_FALSE(exportToFileOrAlert(path, many, options, place));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Buffered writes fail only when the buffer is written out (a full disk), or every write goes
// well and putting the file in place fails: the old file stays, the user and the log are told,
// and no temporary file is left beside it.
TEST_F(ExportFile, AFailureAtTheFlushOrTheCommitKeepsTheOldFileAndSaysWhy)
{
    const QString folder = root.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Results.txt");
    const QByteArray old("old export, 38 bytes of it, kept whole\n");
    // Both factories live outside the loop, since the cases hold plain pointers to them.
    ferrovane::testing::FailingSaveFiles<ferrovane::testing::FullDiskFile> fullDisk;
    ferrovane::testing::FailingSaveFiles<ferrovane::testing::FailingCommitFile> failingCommit;
    struct Case {
        const char* what;
        settings::SaveFileFactory* files;
        const char* reason; // the system's words; empty: whatever the system says
        int rows;           // few rows stay in the buffer until the flush; many fill it several times
    };
    for (const Case& c : {Case{"full disk, one row", &fullDisk, "No space left on device", 1},
                          Case{"full disk, many rows", &fullDisk, "No space left on device", 5000},
                          Case{"commit", &failingCommit, "", 3}}) {
        SCOPED_TRACE(c.what);
        // These rows hide the fixture's member of the same name, so the number of rows can differ
        // from case to case.
        std::vector<AddressRow> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.push_back({QStringLiteral("user%1@example.com").arg(i), {}, {}});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
        f.close();
        alerts.shown.clear();
        // Without removing the log, an entry from an earlier pass with the same path and reason
        // could satisfy the check below.
        QFile::remove(logFolder() + QStringLiteral("/Error Log 2026-03-07.log"));
        platform::ScopedSeam<settings::SaveFileFactory> seam(*c.files);
        EXPECT_FALSE(exportToFileOrAlert(path, rows, options, place));
        ASSERT_EQ(alerts.shown.size(), 1u);
        // The message shows the path with the platform's own separators, while the log entry
        // further down has it as it was passed in.
        EXPECT_EQ(
            alerts.shown.front().message,
            QStringLiteral("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(path)));
        const QString reason = alerts.shown.front().explanation;
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        // The log must carry the same reason as the alert, so the text just read from the alert is
        // searched for.
        EXPECT_TRUE(errorLog().contains(QStringLiteral("Export to \"%1\" failed: ").arg(path) + reason))
            << errorLog().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        f.close();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Results.txt")});
    }
}

TEST_F(ExportFile, OptionsFromTheApplicationObject)
{
    struct Case {
        const char* fields;
        bool a, u, t;
    };
    // A field counts only if its part is exactly "1": in "1;1 ;1" the middle part has a trailing
    // blank, so the URL stays off. Parts missing at the end count as off, and an empty text
    // chooses nothing.
    for (const Case& c :
         {Case{"1;0;0", true, false, false}, Case{"0;1;1", false, true, true}, Case{"1", true, false, false},
          Case{"1;1 ;1", true, false, true}, Case{"", false, false, false}}) {
        app->Prefs_ExportFields = QString::fromLatin1(c.fields);
        const ExportOptions o = ExportOptions::fromMain(*app);
        EXPECT_EQ(o.address, c.a) << c.fields;
        EXPECT_EQ(o.pageUrl, c.u) << c.fields;
        EXPECT_EQ(o.pageTitle, c.t) << c.fields;
    }
}

} // namespace
