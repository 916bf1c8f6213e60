// An application object over a temporary home as start-up leaves it before the settings load:
// the icon numbers set, the settings and error-log folders made, the rating state cleared.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "AppFixture.h"
#include "FailingSaveFiles.h"
#include "base/FileIO.h"
#include "settings/moReview_State.h"
#include "settings/SettingsReader.h"

namespace ferrovane::testing {

// Reads as a file that the user may not read.
class UnreadableSettings : public settings::SettingsReader {
public:
    settings::ReadResult read(const QString&) override
    {
        return {false, {}, QStringLiteral("Permission denied")};
    }
};

class SettingsFixture : public AppFixture {
protected:
    SettingsFixture()
    {
        resetReview();
        prepare(*app);
    }

    void prepare(Main& m) const
    {
        qint64 icon = 600;
        for (qint64* p : {&m.icon_Img, &m.icon_htm, &m.icon_txt, &m.icon_mov, &m.icon_div, &m.icon_sit,
                          &m.icon_pdf, &m.icon_doc, &m.icon_zip}) {
            *p = icon;
            icon += 10;
        }
        fileio::makePrivateFolder(prefsFolder());
        fileio::makePrivateFolder(logFolder());
        m.Folder_Prefs = FolderItem(prefsFolder());
        m.Folder_ErrorLogs = FolderItem(logFolder());
    }

    static void resetReview()
    {
        moReview::LaunchCount = 0;
        moReview::Reviewed = false;
        moReview::Review_Title.clear();
        moReview::Review_Text.clear();
    }

    QString prefsFolder() const { return root.path() + QStringLiteral("/config/Talvenor/Ferrovane"); }
    QString logFolder() const { return root.path() + QStringLiteral("/logs"); }
    QString prefsFile() const { return prefsFolder() + QStringLiteral("/Preferences"); }

    // The error log of the fixture's day.
    QString errorLog() const { return readText(logFolder() + QStringLiteral("/Error Log 2026-03-07.log")); }

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Lines written with "|" for each TAB and one LF after each.
    static QByteArray lines(std::initializer_list<const char*> list)
    {
        QByteArray out;
        for (const char* line : list) {
            out += QByteArray(line).replace('|', '\t');
            out += '\n';
        }
        return out;
    }
};

} // namespace ferrovane::testing
