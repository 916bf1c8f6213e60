// Brings the files an older version left into the current folders: its settings file beside the
// settings folder and its three log folders beside the program are copied to UTF-8 and then set
// aside in "Old files". Nothing records that it ran: what is found decides at every start.
#pragma once

#include <QByteArray>
#include <QString>

#include "base/FolderItem.h"
#include "settings/LegacyTextConverter.h"

namespace ferrovane {
class SettingsValues;
}

namespace ferrovane::settings {

class OldFilesMigration {
public:
    // Old files are read as text in encoding.
    OldFilesMigration(ferrovane::SettingsValues& app, const QByteArray& encoding);

    // Runs the four steps under Main's failure convention; a file that cannot be read or
    // written ends the run with one error-log line. Always returns normally.
    void run();

private:
    void steps();
    void copySettingsFile();
    void copyLogFolder(const char* oldName, const FolderItem& destination, int step);
    void openWindow(int value);
    void closeWindow();
    QByteArray readText(const FolderItem& file) const;
    void writeText(const FolderItem& file, const QByteArray& text) const;
    void setAside(const FolderItem& item) const;

    ferrovane::SettingsValues& m_app;
    LegacyTextConverter m_converter;
    bool m_windowOpen = false;
};

} // namespace ferrovane::settings
