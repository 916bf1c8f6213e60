/*
 * Turns result rows into lines of text and writes them to a file in the chosen encoding.
 * exportToFileOrAlert calls exportToFile, which opens a save file and lets writeExport send the
 * header and rows through one LineEncoder. The encoder counts the characters the encoding cannot
 * hold, and the counts travel back in ExportResult. A failure ends in a log entry and an alert,
 * while lost characters produce a warning after the file has been written.
 */
#include "windows/export/core/ExportWriter.h"

#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include "app/Main.h"
#include "base/NumberFormat.h"
#include "base/TextUtils.h"
#include "settings/SaveFileFactory.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/export/core/ExportFormats.h"

namespace ferrovane::exporting {

// Takes a snapshot of the application's settings, so the writer itself does not depend on them.
// Prefs_ExportFields "1;0;1" exports address and title.
ExportOptions ExportOptions::fromMain(const Main& app)
{
    const auto flag = [&](int n) {
        return text::nthField(app.Prefs_ExportFields, u";", n) == QLatin1String("1");
    };
    ExportOptions o;
    o.address = flag(1);
    o.pageUrl = flag(2);
    o.pageTitle = flag(3);
    o.delimiter = app.Prefs_ExportDelimiter;
    o.encoding = app.Exportation_Encoding;
    // The charset name serves the loss warning, while the bytes follow encoding. Without a charset
    // for the tag, the encoding's own name is used, or UTF-8 for a nil encoding, which is what
    // LineEncoder then writes.
    o.charsetName = charsetNameOfTag(app.Exportation_SelectedEncoding);
    if (o.charsetName.isEmpty())
        o.charsetName = o.encoding.isNil() ? QStringLiteral("UTF-8") : o.encoding.name();
    o.headers = app.Exportation_Headers;
    o.encloseAddress = app.Exportation_EncloseEmail;
    return o;
}

namespace {

// A field that holds the delimiter, a double quote or a line end goes between double quotes,
// its quotes doubled, so that a CSV reader takes it as one field.
QString quotedIfNeeded(const QString& field, const QString& delimiter)
{
    // With a comma as delimiter, a,"b" becomes "a,""b""". The test for an empty delimiter is
    // needed because every text contains the empty text, so each field would be quoted.
    if (!field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n')
        && (delimiter.isEmpty() || !field.contains(delimiter)))
        return field;
    QString out = field;
    out.replace(u'"', QLatin1String("\"\""));
    return u'"' + out + u'"';
}

void join(QString& line, const QString& field, const QString& delimiter)
{
    if (!line.isEmpty())
        line += delimiter;
    line += quotedIfNeeded(field, delimiter);
}

// CR LF, CR and LF each become one blank.
QString oneLine(const QString& field)
{
    if (!field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'\r') {
            out += u' ';
            // Skips the LF of a CR LF pair, so the pair gives one blank; two LFs in a row give
            // two.
            if (i + 1 < field.size() && field.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString headerLine(const ExportOptions& options)
{
    QString line;
    if (options.address)
        join(line, GenericStrings::kEmailAddress(), options.delimiter);
    if (options.pageUrl)
        join(line, Multilingua::kURL(), options.delimiter);
    if (options.pageTitle)
        join(line, Multilingua::kPageTitle(), options.delimiter);
    return line;
}

// The fields come in the same order as in headerLine, which keeps the columns under their
// headings. Line ends are removed first, so a row stays on one line, and the angle brackets are
// added before quoting: with a comma as delimiter, x,y becomes "<x,y>" including the quotes.
QString rowLine(const AddressRow& row, const ExportOptions& options)
{
    QString line;
    if (options.address) {
        const QString address = oneLine(row.address);
        join(line, options.encloseAddress ? u'<' + address + u'>' : address, options.delimiter);
    }
    if (options.pageUrl)
        join(line, oneLine(row.pageUrl), options.delimiter);
    if (options.pageTitle)
        join(line, oneLine(row.pageTitle), options.delimiter);
    return line;
}

// Owns the ICU converter and the loss counter. The callback holds the counter's address, so this
// object must stay in place while the converter is in use; LineEncoder keeps it on the heap.
struct LineEncoder::Converter {
    UConverter* handle = nullptr;
    qint64 lost = 0;
    ~Converter()
    {
        if (handle)
            ucnv_close(handle);
    }
};

namespace {

// Counts each character the encoding cannot hold, then writes the substitute as ICU would.
void countAndSubstitute(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                        int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                        UErrorCode* status)
{
    // ICU also calls back with other reasons, such as a reset, which happens before each line;
    // those must not count as losses. The cast is needed because ICU passes the context as const,
    // though the counter behind it is not.
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR)
        ++static_cast<qint64*>(const_cast<void*>(context))[0];
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, status);
}

} // namespace

// A nil encoding means UTF-8 through Qt, without an ICU converter. Otherwise m_valid is set at the
// very end, so each early return leaves an encoder that reports its error through m_error.
LineEncoder::LineEncoder(const TextEncoding& encoding)
{
    if (encoding.isNil()) {
        m_utf8 = true;
        m_valid = true;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* handle = ucnv_open(encoding.name().toLatin1().constData(), &status);
    if (!handle || U_FAILURE(status)) {
        if (handle)
            ucnv_close(handle);
        m_error = QStringLiteral("No converter for %1").arg(encoding.name());
        return;
    }
    // The generic UTF-16 converter writes a byte-order mark at every conversion.
    status = U_ZERO_ERROR;
    const char* name = ucnv_getName(handle, &status);
    if (U_SUCCESS(status) && name && qstrcmp(name, "UTF-16") == 0) {
        // The big-endian converter that replaces it writes no mark, so none can turn up in the
        // middle of the file.
        ucnv_close(handle);
        status = U_ZERO_ERROR;
        handle = ucnv_open("UTF-16BE", &status);
        if (!handle || U_FAILURE(status)) {
            m_error = QStringLiteral("No converter for UTF-16BE");
            return;
        }
    }
    status = U_ZERO_ERROR;
    ucnv_setSubstString(handle, u"?", 1, &status); // not every converter takes it; its own then serves
    m_converter = std::make_unique<Converter>();
    // From here on the Converter closes the handle, so the return below needs no clean-up of its
    // own. It must also exist before the callback is set, which receives the address of its
    // counter.
    m_converter->handle = handle;
    status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(handle, countAndSubstitute, &m_converter->lost, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        m_error = QString::fromLatin1(u_errorName(status));
        return;
    }
    m_valid = true;
}

LineEncoder::~LineEncoder() = default;

qint64 LineEncoder::lostCharacters() const
{
    return m_converter ? m_converter->lost : 0;
}

// An empty result means failure: the added line end makes even an empty line at least one byte
// long.
QByteArray LineEncoder::encodeLine(const QString& line)
{
    const QString text = line + u'\n';
    if (m_utf8)
        return text.toUtf8();
    // After a failed construction m_converter may be null, so this test must come before its use.
    if (!m_valid)
        return {};
    UConverter* c = m_converter->handle;
    // Each line starts from the converter's initial state and returns to it before it ends.
    ucnv_resetFromUnicode(c);
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const int32_t length = int32_t(text.size());
    // Sized for the worst case. For 21 code units of at most 2 bytes each, ICU's macro gives (21 +
    // 10) * 2 = 62 bytes, and the margin makes it 78.
    std::vector<char> out(size_t(UCNV_GET_MAX_BYTES_FOR_STRING(length, ucnv_getMaxCharSize(c))) + 16);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(c, out.data(), int32_t(out.size()), source, length, &status);
    if (U_FAILURE(status)) {
        m_error = QString::fromLatin1(u_errorName(status));
        return {};
    }
    return QByteArray(out.data(), written);
}

namespace {

ExportResult failed(const QString& reason)
{
    return {false, reason};
}

bool writeAll(QIODevice& out, const QByteArray& bytes)
{
    // A short write counts as a failure just like the -1 of an error.
    return out.write(bytes) == bytes.size();
}

} // namespace

// The functions copy the span, not the rows behind it, so those rows must outlive the RowSource.
RowSource RowSource::of(std::span<const AddressRow> rows)
{
    return {[rows] { return qsizetype(rows.size()); }, [rows](qsizetype i) { return rows[size_t(i)]; }};
}

// Stops at the first line that cannot be encoded or written; lost characters do not stop it. If
// row 3 is the first to lose characters, firstLossyRow stays 3 while lostCharacters goes on
// growing with later rows.
ExportResult writeExport(QIODevice& out, const RowSource& rows, const ExportOptions& options)
{
    LineEncoder encoder(options.encoding);
    if (!encoder.isValid())
        return failed(encoder.error());
    ExportResult result;
    const auto writeLine = [&](const QString& line, qint64 row) -> bool {
        // The encoder's count runs over the whole export, so comparing it before and after a line
        // shows whether this line lost anything.
        const qint64 lostBefore = encoder.lostCharacters();
        const QByteArray bytes = encoder.encodeLine(line);
        if (bytes.isEmpty()) {
            result = failed(encoder.error());
            return false;
        }
        if (encoder.lostCharacters() > lostBefore && !result.firstLossyRow)
            result.firstLossyRow = row;
        result.lostCharacters = encoder.lostCharacters();
        if (!writeAll(out, bytes)) {
            result = failed(out.errorString());
            return false;
        }
        return true;
    };
    // The header is reported as row -1, which sets it apart from the data rows counted from 0.
    if (options.headers && !writeLine(headerLine(options), -1))
        return result;
    for (qsizetype i = 0; i < rows.count(); ++i)
        if (!writeLine(rowLine(rows.at(i), options), i))
            return result;
    return result;
}

ExportResult exportToFile(const QString& path, const RowSource& rows, const ExportOptions& options)
{
    // Renaming over a device or a pipe would replace it; only plain files are replaced.
    const QFileInfo target(path);
    // The canonical path follows symbolic links, so a link to a device is refused as well.
    // Directories pass this test and are left to the open below.
    if (target.exists() && !target.isDir() && !QFileInfo(target.canonicalFilePath()).isFile())
        return failed(QStringLiteral("Not a regular file"));
    // The save file replaces the target at its commit, so a failure before that leaves an existing
    // file as it was.
    std::unique_ptr<QSaveFile> file = platform::Seam<settings::SaveFileFactory>::get().create(path);
    if (!file->open(QIODevice::WriteOnly))
        return failed(file->errorString());
    ExportResult result = writeExport(*file, rows, options);
    if (!result.ok) {
        // Discards what was written so far, so that a partial export cannot take the target's
        // place.
        file->cancelWriting();
        return result;
    }
    // Some write errors show up no earlier than here, so the export counts as done after the
    // commit has succeeded.
    if (const settings::WriteResult committed = settings::commitSaveFile(*file); !committed.ok)
        return failed(committed.error);
    return result;
}

namespace {

void showLosses(const ExportResult& result, const ExportOptions& options, const RowSource& rows)
{
    // The two-argument form fills both places in one pass, so a percent sign in the first value is
    // not taken for a place marker.
    const QString message = GenericErrors::kError_ExportCharactersLost().arg(
        options.charsetName, formatNumber(result.lostCharacters, QStringLiteral("###,###,###")));
    QString where;
    // -1 stands for the header line. Data rows count from 0 and are shown from 1, so row 3 is
    // reported as 4. The test against the row count comes before the row is fetched for its
    // address.
    if (result.firstLossyRow && *result.firstLossyRow < 0)
        where = GenericErrors::kError_ExportFirstLossHeader();
    else if (result.firstLossyRow && *result.firstLossyRow < rows.count())
        where = GenericErrors::kError_ExportFirstLossRow().arg(
            formatNumber(*result.firstLossyRow + 1, QStringLiteral("###,###,###")),
            rows.at(*result.firstLossyRow).address);
    moToolbox::Interface_ShowAlert(1, GenericStrings::kWarning(), message, where, kStandardButtons::kOkBtn(),
                                   QString(), QString(), false, false, nullptr, false);
}

} // namespace

// Returns true for a written file even if characters were lost, as the substitutes are in the file
// and the user has been warned; false means that nothing was committed and the failure was logged
// and shown.
bool exportToFileOrAlert(const QString& path, const RowSource& rows, const ExportOptions& options,
                         const QString& place)
{
    const ExportResult result = exportToFile(path, rows, options);
    if (result.ok) {
        if (result.lostCharacters > 0)
            showLosses(result, options, rows);
        return true;
    }
    const QString name = QDir::toNativeSeparators(path);
    App().Log_Exception(place, QStringLiteral("Export to \"%1\" failed: %2").arg(name, result.reason));
    moToolbox::Interface_ShowAlert(
        2, GenericStrings::kError(), QStringLiteral("The file \"%1\" could not be written.").arg(name),
        result.reason, kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, false);
    return false;
}

} // namespace ferrovane::exporting
