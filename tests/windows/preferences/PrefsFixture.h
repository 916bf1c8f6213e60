// A fresh application object with its folders and factory settings, a scripted desktop for the
// preferences window (menus, folder chooser, Command key, caption widths), and helpers to open
// the window and read what it saved. Every window still open is closed at the end.
#pragma once

#include <QApplication>
#include <QFile>
#include <QStringList>

#include "AppFixture.h"
#include "app/Menu.h"
#include "windows/preferences/Dlg_AuthSettings.h"
#include "windows/preferences/Dlg_Prefs.h"
#include "windows/preferences/PrefsPlatform.h"

namespace ferrovane::testing {

class PrefsFixture : public AppFixture {
protected:
    PrefsFixture()
        : platformSeam(desktop)
    {
        app->Prefs_CreateFolders();
        app->Prefs_SetDefaults();
        app->Map_Init();
    }

    ~PrefsFixture() override
    {
        if (Dlg_Prefs* open = Dlg_Prefs::openInstance())
            open->Close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = qobject_cast<Dlg_AuthSettings*>(w))
                sheet->Close();
        flushDeletes();
        Menu::reset();
    }

    // The preferences window, built and loaded from the application object as it stands.
    Dlg_Prefs* open() { return Dlg_Prefs::instance(); }

    // Runs the deletions that closing a window leaves for the event loop.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString settingsPath() const { return app->Folder_Prefs.path() + QStringLiteral("/Preferences"); }
    bool settingsWritten() const { return QFile::exists(settingsPath()); }
    // The saved settings file's line for key ("Connections="), without the key; null when absent.
    QString savedValue(const QString& key) const
    {
        for (const QString& line : readText(settingsPath()).split(u'\n'))
            if (line.startsWith(key + u'\t'))
                return line.mid(key.size() + 1);
        return {};
    }
    QStringList savedLines(const QString& prefix) const
    {
        QStringList lines;
        for (const QString& line : readText(settingsPath()).split(u'\n'))
            if (line.startsWith(prefix))
                lines << line;
        return lines;
    }

    prefs::ScriptedPrefsPlatform desktop;
    platform::ScopedSeam<prefs::PrefsPlatform> platformSeam;
};

} // namespace ferrovane::testing
