// The export file of a result list: an optional header line, then one line per row with the
// chosen fields joined by the delimiter, each line converted on its own to the chosen encoding.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include <QByteArray>
#include <QString>

#include "base/TextEncoding.h"
#include "windows/export/core/AddressRow.h"

class Main;
class QIODevice;

namespace ferrovane::exporting {

struct ExportOptions {
    bool address = false;
    bool pageUrl = false;
    bool pageTitle = false;
    QString delimiter;
    // Nil: the program's own text form, UTF-8.
    TextEncoding encoding;
    // The encoding as the user chose it ("ISO-2022-JP"), for messages.
    QString charsetName;
    bool headers = false;
    bool encloseAddress = false;

    // The choices the export dialog left in the application object.
    static ExportOptions fromMain(const Main& app);
};

// The header line: the header texts of the chosen fields, in the user's language.
QString headerLine(const ExportOptions& options);
// The line of one row. A field that follows only empty fields gets no delimiter in front of it;
// line breaks inside a field become one blank each, so a record never spans two lines; a field
// that holds the delimiter or a double quote is quoted as CSV quotes it, in the header line too.
QString rowLine(const AddressRow& row, const ExportOptions& options);

// Converts whole lines, the line end included, to one encoding. UTF-16 is written big-endian
// without a byte-order mark; characters the encoding lacks become "?" and are counted.
class LineEncoder {
public:
    explicit LineEncoder(const TextEncoding& encoding);
    ~LineEncoder();
    LineEncoder(const LineEncoder&) = delete;
    LineEncoder& operator=(const LineEncoder&) = delete;

    // False when the system has no converter; error() then says why.
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    // The bytes of line followed by LF; empty after a conversion failure (error() says why).
    QByteArray encodeLine(const QString& line);
    // The characters written as "?" so far, because the encoding cannot hold them.
    qint64 lostCharacters() const;

private:
    struct Converter;
    std::unique_ptr<Converter> m_converter;
    bool m_utf8 = false;
    bool m_valid = false;
    QString m_error;
};

// The rows of a result list as the writer reads them, one at a time, the count asked again
// before every row: no copy of the list is made.
struct RowSource {
    std::function<qsizetype()> count;
    std::function<AddressRow(qsizetype index)> at;

    static RowSource of(std::span<const AddressRow> rows);
};

struct ExportResult {
    bool ok = true;
    // The system's reason when not ok.
    QString reason;
    // Characters the encoding cannot hold, written as "?".
    qint64 lostCharacters = 0;
    // Where the first of them stands: the row index, or -1 for the header line.
    std::optional<qint64> firstLossyRow;
};

// Writes the lines to out, stopping at the first failed write; the lines written stay.
ExportResult writeExport(QIODevice& out, const RowSource& rows, const ExportOptions& options);
inline ExportResult writeExport(QIODevice& out, std::span<const AddressRow> rows,
                                const ExportOptions& options)
{
    return writeExport(out, RowSource::of(rows), options);
}

// Writes the lines to a new file that replaces the one at path only once it is complete: the old
// file stays whole when anything fails, and no partial file is left. Only a regular file is
// replaced. Every creation, write and close is checked.
ExportResult exportToFile(const QString& path, const RowSource& rows, const ExportOptions& options);

// The same, and a failure is shown in an alert that names the file and the system's reason, and
// logged under place; characters the encoding could not hold are shown in a caution that names
// their count and the first row holding one. Returns whether the whole file was written.
bool exportToFileOrAlert(const QString& path, const RowSource& rows, const ExportOptions& options,
                         const QString& place);
inline bool exportToFileOrAlert(const QString& path, std::span<const AddressRow> rows,
                                const ExportOptions& options, const QString& place)
{
    return exportToFileOrAlert(path, RowSource::of(rows), options, place);
}

} // namespace ferrovane::exporting
