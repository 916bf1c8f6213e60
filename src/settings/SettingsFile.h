// The settings file "Preferences" as bytes: composing it from the application object, and
// applying its lines to it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace ferrovane {
class SettingsValues;
}

namespace ferrovane::settings {

inline constexpr const char* kSettingsFileName = "Preferences";

enum class Layout {
    // The file of defaults of a first run: the first-run keys and the file-type rows.
    FirstRun,
    // Every key and every row of the four tables.
    Saved,
};

// The whole file in UTF-8, every line ending in LF. The proxy password line is always empty.
QByteArray composeSettings(ferrovane::SettingsValues& app, Layout layout);

// Gives every key that has a default its default, and the settings that loading always sets
// (the history maximum, no relinking, no skip rules). The other tables are left as they are.
void setLoadDefaults(ferrovane::SettingsValues& app);

struct LoadState {
    // A non-empty password line was read: an older version's rotated password.
    bool legacyPassword = false;
};

// Applies one line (without its line end); lines of unknown keys change nothing.
void applySettingsLine(ferrovane::SettingsValues& app, QStringView line, LoadState& state);

// Applies every line of a file's bytes; a CR before the LF is dropped.
void applySettingsFile(ferrovane::SettingsValues& app, const QByteArray& bytes, LoadState& state);

// The error-log text of a file that could not be read or written.
QString ioFailureText(const QString& reason);

} // namespace ferrovane::settings
