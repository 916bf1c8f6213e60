// A URL-lists window over a fresh application object: the settings folder, fixed screens, a
// scripted pop-up menu and a stand-in crawl window as Main.ParentWindow's widget.
#pragma once

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>

#include "ExportFixture.h"
#include "app/Menu.h"
#include "platform/Screens.h"
#include "windows/lists/Dlg_Lists.h"
#include "windows/lists/PopupMenus.h"

namespace ferrovane::testing {

class ListsFixture : public ExportFixture {
protected:
    ListsFixture()
        : screensSeam(screens)
        , menusSeam(menus)
    {
    }
    ~ListsFixture() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Menu::reset();
    }

    void addStored(const char* url, const char* name, const char* flag)
    {
        const int r = app->Prefs_URL_List.appendRow();
        app->Prefs_URL_List.at(r, 1) = QString::fromUtf8(url);
        app->Prefs_URL_List.at(r, 2) = QString::fromUtf8(name);
        app->Prefs_URL_List.at(r, 3) = QString::fromUtf8(flag);
    }
    class Dlg_Lists* open()
    {
        window = Dlg_Lists();
        // Main.ParentWindow holds only crawl windows: the stand-in is handed over as the opening
        // would have taken it.
        if (!window->ParentWindow)
            window->ParentWindow = &crawlWindow;
        return window;
    }
    // Rows of the list box as "url|name|1".
    QStringList shown() const
    {
        QStringList out;
        for (const auto& r : window->rows()->rows())
            out << r.url + u'|' + r.name + u'|' + (r.enabled ? u'1' : u'0');
        return out;
    }
    // Rows of the URL-list table as "url|name|flag".
    QStringList stored() const { return storedIn(*app); }
    static QStringList storedIn(const Main& m)
    {
        QStringList out;
        for (int r = 1; r <= m.Prefs_URL_List.lastRow(); ++r)
            out << m.Prefs_URL_List.at(r, 1) + u'|' + m.Prefs_URL_List.at(r, 2) + u'|'
                       + m.Prefs_URL_List.at(r, 3);
        return out;
    }
    void select(std::initializer_list<int> rows)
    {
        window->LB_Addresses()->clearSelection();
        for (int r : rows)
            window->LB_Addresses()->selectionModel()->select(
                window->rows()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    platform::FixedScreens screens{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)}};
    platform::ScopedSeam<platform::Screens> screensSeam;
    ScriptedPopupMenus menus;
    platform::ScopedSeam<PopupMenus> menusSeam;
    CrawlWindowStandIn crawlWindow;
    QPointer<class Dlg_Lists> window;
};

} // namespace ferrovane::testing
