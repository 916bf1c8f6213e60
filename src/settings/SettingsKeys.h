// The keys of the settings file in file order, and its four row kinds. This one table drives the
// loader, the writer and the first-run file.
#pragma once

#include <span>
#include <variant>

#include <QString>
#include <QStringView>

#include "settings/SettingsValues.h"

namespace ferrovane::settings {

// How a key's value stands in the file and is read back.
enum class StoredForm {
    Integer,
    // An integer; a stored 1 loads as 250.
    Bandwidth,
    // Written from the property; ignored on reading.
    FileVersion,
    Text,
    // "1"/"0"; any number other than 0 reads as true.
    Flag,
    // "1"/"0"; only exactly "1" reads as true.
    ExactFlag,
    // The UTF-8 bytes of a text in Base64.
    Base64,
    // Always written empty; a non-empty value is an older version's rotated password.
    ProxyPassword,
};

// Where a key's value lives: a setting of Main or a variable of the rating module.
using KeyTarget = std::variant<qint64 ferrovane::SettingsValues::*, QString ferrovane::SettingsValues::*,
                               bool ferrovane::SettingsValues::*, qint64*, bool*, QString*>;

struct KeyEntry {
    const char* key;
    StoredForm form;
    // Written into the file of defaults of a first run.
    bool firstRun;
    KeyTarget target;
    // The setting behind the key and its default; null when loading keeps the present value.
    const SettingDef* setting;
};

// The 59 keys in file order.
std::span<const KeyEntry> keyEntries();

enum class RowKind { FileTypeMap, UrlHistory, UrlSkip, UrlList };

struct RowEntry {
    const char* key;
    RowKind kind;
    // Cells after the key.
    int cells;
};

// The four row kinds in file order.
std::span<const RowEntry> rowEntries();

// The key or row kind that a line's key names, compared without regard to letter case; null
// when none does.
const KeyEntry* findKey(QStringView key);
const RowEntry* findRow(QStringView key);

// The variable behind a key, of the type its form needs; Type Mismatch when the table pairs a
// form with a variable of another type.
qint64& integerAt(ferrovane::SettingsValues& app, const KeyEntry& entry);
bool& flagAt(ferrovane::SettingsValues& app, const KeyEntry& entry);
QString& textAt(ferrovane::SettingsValues& app, const KeyEntry& entry);

} // namespace ferrovane::settings
