// An application object with its settings at their defaults and a settings folder, and a
// stand-in crawl window holding the three result lists and the start-URL box by their names.
#pragma once

#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <QWidget>

#include "AppFixture.h"
#include "base/FileIO.h"
#include "windows/results/AddressListModel.h"
#include "windows/results/ResultLists.h"

namespace ferrovane::testing {

class CrawlWindowStandIn : public QWidget {
public:
    CrawlWindowStandIn()
    {
        const char* const names[] = {"LB_AddrList", "LB_AddrList_Bad", "LB_AddrList_Dup"};
        for (int i = 0; i < 3; ++i) {
            models[i] = new AddressListModel(ResultList(i + 1), this);
            auto* view = new QTableView(this);
            view->setObjectName(QLatin1String(names[i]));
            results::setUpResultList(view, models[i]);
        }
        box = new QComboBox(this);
        box->setObjectName(QStringLiteral("CB_URL"));
    }
    AddressListModel& list(ResultList l) { return *models[int(l) - 1]; }

    AddressListModel* models[3] = {};
    QComboBox* box = nullptr;
};

class ExportFixture : public AppFixture {
protected:
    ExportFixture()
    {
        app->Prefs_SetDefaults();
        fileio::makePrivateFolder(prefsFolder());
        fileio::makePrivateFolder(logFolder());
        app->Folder_Prefs = FolderItem(prefsFolder());
        app->Folder_ErrorLogs = FolderItem(logFolder());
    }

    QString prefsFolder() const { return root.path() + QStringLiteral("/config"); }
    QString logFolder() const { return root.path() + QStringLiteral("/logs"); }
    QString prefsFile() const { return prefsFolder() + QStringLiteral("/Preferences"); }
    QString errorLog() const { return readText(logFolder() + QStringLiteral("/Error Log 2026-03-07.log")); }

    // The settings file's lines that start with one of keys, in file order.
    QStringList savedLines(const QStringList& keys) const
    {
        QStringList out;
        for (const QString& line : readText(prefsFile()).split(u'\n'))
            for (const QString& key : keys)
                if (line.startsWith(key + u'\t'))
                    out << line;
        return out;
    }
};

} // namespace ferrovane::testing
