/*
 * Writes the application's settings as lines of key, TAB and value, and reads such lines back into
 * the same variables. keyEntries() supplies order and form for both directions: storedValue()
 * turns a variable into text, applyKey() does the reverse. A key line replaces a value, whereas
 * table rows add to what is there. setLoadDefaults() has to run before the lines are applied,
 * since it would overwrite what they set and it supplies the history limit.
 */
#include "settings/SettingsFile.h"

#include "settings/SettingsValues.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsKeys.h"

namespace ferrovane::settings {

namespace {

QString storedValue(ferrovane::SettingsValues& app, const KeyEntry& entry)
{
    switch (entry.form) {
    case StoredForm::Integer:
    case StoredForm::Bandwidth:
    case StoredForm::FileVersion:
        // One branch serves all three, because Bandwidth and FileVersion differ from Integer only
        // when read.
        return QString::number(integerAt(app, entry));
    case StoredForm::Text:
        return lineSafe(textAt(app, entry));
    case StoredForm::Flag:
    case StoredForm::ExactFlag:
        return flagAt(app, entry) ? QStringLiteral("1") : QStringLiteral("0");
    case StoredForm::Base64:
        return toBase64Text(textAt(app, entry));
    case StoredForm::ProxyPassword:
        return {};
    }
    return {};
}

void appendLine(QString& out, const char* key, const QString& value)
{
    out += QLatin1String(key);
    out += u'\t';
    out += value;
    out += u'\n';
}

void appendTableRows(QString& out, const char* key, const StringTable& table, int columns)
{
    for (int r = 1; r <= table.lastRow(); ++r) {
        out += QLatin1String(key);
        for (int c = 1; c <= columns; ++c) {
            out += u'\t';
            // A TAB or line end left in a cell would shift the later cells or split the row.
            out += lineSafe(table.at(r, c));
        }
        out += u'\n';
    }
}

// Picks the branch by the member's type; std::get throws when the default in the table is of
// another type.
void applyDefault(ferrovane::SettingsValues& app, const SettingDef& def)
{
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, qint64 ferrovane::SettingsValues::*>)
                app.*member = std::get<qint64>(def.defaultValue);
            else if constexpr (std::is_same_v<M, bool ferrovane::SettingsValues::*>)
                app.*member = std::get<bool>(def.defaultValue);
            else {
                // A null default means the path is asked of defaultDownloadPath() at this point;
                // an empty text is a default like any other.
                const char* text = std::get<const char*>(def.defaultValue);
                app.*member = text ? QString::fromUtf8(text) : defaultDownloadPath();
            }
        },
        def.member);
}

// An empty value, which a key without a TAB also gives, still counts: numbers become 0, flags
// false and texts empty. Only the password and FileVersion leave their variable alone.
void applyKey(ferrovane::SettingsValues& app, const KeyEntry& entry, QStringView value, LoadState& state)
{
    switch (entry.form) {
    case StoredForm::Integer:
        integerAt(app, entry) = storedInteger(value);
        break;
    case StoredForm::Bandwidth: {
        const qint64 n = storedInteger(value);
        integerAt(app, entry) = n == 1 ? 250 : n;
        break;
    }
    case StoredForm::FileVersion:
        break;
    case StoredForm::Text:
        textAt(app, entry) = value.toString();
        break;
    case StoredForm::Flag:
        flagAt(app, entry) = storedNumberIsNonZero(value);
        break;
    case StoredForm::ExactFlag:
        flagAt(app, entry) = value == u"1";
        break;
    case StoredForm::Base64:
        textAt(app, entry) = fromBase64Text(value);
        break;
    case StoredForm::ProxyPassword:
        // The empty line that storedValue() writes must not erase the present password.
        if (!value.isEmpty()) {
            textAt(app, entry) = Rotate13(value);
            state.legacyPassword = true;
        }
        break;
    }
}

// Grows table by one row of exactly columns columns and fills them from fields 2 and up.
void appendRow(StringTable& table, int columns, const QList<QStringView>& fields)
{
    if (table.lastColumn() != columns)
        table.redim(table.lastRow(), columns);
    const int r = table.appendRow();
    // Three cells are the most a row brings: in the five-column Prefs_URL_List, columns 4 and 5
    // are not filled from the file.
    for (int c = 1; c <= 3 && c <= columns; ++c)
        table.at(r, c) = field(fields, c + 1);
}

void applyRow(ferrovane::SettingsValues& app, const RowEntry& row, const QList<QStringView>& fields)
{
    switch (row.kind) {
    case RowKind::FileTypeMap:
        app.Map_SetEntry(field(fields, 2), field(fields, 3), field(fields, 4), field(fields, 5),
                         field(fields, 6), field(fields, 7), field(fields, 8), field(fields, 9),
                         storedInteger(field(fields, 10)));
        break;
    case RowKind::UrlHistory:
        // With a limit of 10, a row is dropped once the upper bound is 10, so the first ones in
        // the file are kept.
        if (app.Url_History.upperBound() < app.Prefs_HistoryMaximun)
            app.Url_History.append(field(fields, 2));
        break;
    case RowKind::UrlSkip:
        appendRow(app.Prefs_URL_Skip, 3, fields);
        break;
    case RowKind::UrlList:
        appendRow(app.Prefs_URL_List, 5, fields);
        break;
    }
}

} // namespace

QByteArray composeSettings(ferrovane::SettingsValues& app, Layout layout)
{
    QString out;
    for (const KeyEntry& entry : keyEntries())
        if (layout == Layout::Saved || entry.firstRun)
            appendLine(out, entry.key, storedValue(app, entry));
    appendTableRows(out, "/Etx_Map_entry=", app.etx_map, 9);
    if (layout == Layout::Saved) {
        for (int i = 1; i <= app.Url_History.upperBound(); ++i)
            appendLine(out, "/URLHistory=", lineSafe(app.Url_History.at(i)));
        appendTableRows(out, "/URLSkip=", app.Prefs_URL_Skip, 3);
        appendTableRows(out, "/URLList=", app.Prefs_URL_List, 3);
    }
    return out.toUtf8();
}

void setLoadDefaults(ferrovane::SettingsValues& app)
{
    for (const KeyEntry& entry : keyEntries())
        if (entry.setting)
            applyDefault(app, *entry.setting);
    // Prefs_HistoryMaximun is what applyRow() compares with when it takes history rows.
    for (const char* property : {"Prefs_HistoryMaximun", "Prefs_Relink"})
        if (const SettingDef* def = findSetting(property))
            applyDefault(app, *def);
    // Zero rows in the three columns appendRow() expects, so skip rules loaded earlier do not pile
    // up.
    app.Prefs_URL_Skip.redim(0, 3);
}

void applySettingsLine(ferrovane::SettingsValues& app, QStringView line, LoadState& state)
{
    const QList<QStringView> fields = lineFields(line);
    const QStringView key = fields.first();
    // Only the first value counts for a key: with "UserAgent=", TAB, "a", TAB, "b" the text
    // becomes "a".
    if (const KeyEntry* entry = findKey(key))
        applyKey(app, *entry, fields.size() > 1 ? fields[1] : QStringView(), state);
    else if (const RowEntry* row = findRow(key))
        applyRow(app, *row, fields);
}

void applySettingsFile(ferrovane::SettingsValues& app, const QByteArray& bytes, LoadState& state)
{
    // The lines are views into this string, so it must stay alive and unchanged until the loop
    // ends.
    const QString text = QString::fromUtf8(bytes);
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        // The last line may lack its LF: for "a", CR, LF, "b" the lines span 0 to 2 and 3 to 4,
        // and start ends at 5.
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        applySettingsLine(app, line, state);
        start = end + 1;
    }
}

QString ioFailureText(const QString& reason)
{
    return reason.isEmpty() ? QStringLiteral("IO Exception") : QStringLiteral("IO Exception: ") + reason;
}

} // namespace ferrovane::settings
