// The file-type map: the factory rows and the appending of one row.
#include "settings/SettingsValues.h"

#include "base/Failure.h"

// Rebuilds the map from nothing, so a second call again ends with the factory rows alone, and rows
// added meanwhile are lost. Prefs_Load relies on it for a first run, for an unreadable file and
// for a file that gives no rows.
void ferrovane::SettingsValues::Map_Init()
{
    ferrovane::guarded(ferrovane::placeText("Main", "Map_Init"), [&] {
        // This drops the columns as well as the rows; the first Map_SetEntry call then widens the
        // table to nine columns again.
        etx_map.redim(0, 0);
        const QString none;
        const QString html = QStringLiteral("HTML File");
        const QString dynamic = QStringLiteral("Dynamic HTML Page");
        const QString textHtml = QStringLiteral("text/html");
        const QString text = QStringLiteral("TEXT");
        const QString ttxt = QStringLiteral("ttxt");
        const QString on = QStringLiteral("1");
        const QString off = QStringLiteral("0");
        // Fills in what the factory rows share: the download flag is "1" for each of them, so only
        // the parse flag varies.
        auto row = [&](const QString& description, const QString& mime, const char* extension,
                       const char* kind, const QString& type, const QString& creator, const QString& parse,
                       qint64 icon) {
            Map_SetEntry(description, mime, QString::fromLatin1(extension), QString::fromLatin1(kind), type,
                         creator, on, parse, icon);
        };
        // The icon number is copied into the row as it is now; a later change to icon_htm reaches
        // the map only when it is rebuilt.
        row(html, textHtml, ".htm", "html", none, none, on, icon_htm);
        row(html, textHtml, ".html", "html", none, none, on, icon_htm);
        row(html, textHtml, ".shtml", "html", none, none, on, icon_htm);
        row(html, textHtml, ".stm", "html", none, none, on, icon_htm);
        row(html, textHtml, ".xhtml", "html", none, none, on, icon_htm);
        row(html, textHtml, ".phtml", "html", none, none, on, icon_htm);
        row(html, textHtml, ".xml", "html", text, ttxt, on, icon_htm);
        row(html, textHtml, ".cfm", "cfm", text, ttxt, on, icon_htm);
        row(QStringLiteral("HTML Style sheet"), textHtml, ".css", "html", text, ttxt, on, icon_htm);
        row(dynamic, textHtml, ".pl", "html", text, ttxt, on, icon_txt);
        row(dynamic, textHtml, ".cgi", "html", text, ttxt, on, icon_txt);
        row(dynamic, textHtml, ".asp", "html", none, none, on, icon_htm);
        row(dynamic, textHtml, ".aspx", "html", none, none, on, icon_htm);
        row(dynamic, textHtml, ".ashx", "html", none, none, on, icon_htm);
        row(dynamic, textHtml, ".jsp", "html", none, none, on, icon_htm);
        row(dynamic, textHtml, ".php", "html", none, none, on, icon_htm);
        row(dynamic, textHtml, ".php3", "html", none, none, on, icon_htm);
        row(dynamic, textHtml, ".lasso", "html", none, none, on, icon_htm);
        // From here on the parse flag is "0": plain text, rich text and CSV are the only factory
        // types with parsing off.
        row(QStringLiteral("Plain Text File"), QStringLiteral("text/plain"), ".txt", "txt", text, ttxt, off,
            icon_txt);
        row(QStringLiteral("Rich Text File"), QStringLiteral("text/rtf"), ".rtf", "rtf", text,
            QStringLiteral("R*ch"), off, icon_doc);
        row(QStringLiteral("Comma-Separated Variables"), QStringLiteral("text/csv"), ".csv", "csv", text,
            QStringLiteral("XCEL"), off, icon_txt);
    });
}

// Appends without looking for an existing row, so an extension given twice gets two rows.
void ferrovane::SettingsValues::Map_SetEntry(const QString& description, const QString& mimeType,
                                             const QString& extension, const QString& kind,
                                             const QString& macType, const QString& macCreator,
                                             const QString& downloadFlag, const QString& parseFlag,
                                             qint64 iconNumber)
{
    ferrovane::guarded(ferrovane::placeText("Main", "Map_SetEntry"), [&] {
        // Rows are appended one at a time while a settings file loads: grow in place, no copy.
        if (etx_map.lastColumn() != 9)
            etx_map.redim(etx_map.lastRow(), 9);
        // The new row's number, counted from 1: after redim(0, 0) the first call gets row 1.
        const int r = etx_map.appendRow();
        // The order here decides the columns: the extension, third in the list, lands in column 3
        // and the parse flag in column 8. Reordering it would change what each column means.
        const QString* cells[] = {&description, &mimeType,   &extension,    &kind,
                                  &macType,     &macCreator, &downloadFlag, &parseFlag};
        // Columns count from 1 but the array from 0, hence c - 1.
        for (int c = 1; c <= 8; ++c)
            etx_map.at(r, c) = *cells[c - 1];
        // The table holds text, so the number is stored as decimal digits: 0 becomes "0".
        etx_map.at(r, 9) = QString::number(iconNumber);
    });
}
