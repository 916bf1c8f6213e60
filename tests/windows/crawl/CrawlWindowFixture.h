// A fresh application with its folders and settings, a large fake screen, and fakes for the
// browser, the neighbouring windows, the beep and the activity token; crawl windows are made the
// way the program makes them. A crawl started here goes to a local server that never answers, so
// it stays running until the test pauses or stops it.
#pragma once

#include <QApplication>
#include <QLayout>
#include <QTest>

#include "AppFixture.h"
#include "TestHttpServer.h"
#include "app/Menu.h"
#include "platform/Activity.h"
#include "platform/Beep.h"
#include "platform/Browser.h"
#include "platform/Screens.h"
#include "windows/crawl/CrawlNeighbours.h"
#include "windows/crawl/Dlg_Dumper.h"

namespace ferrovane::testing {

class CrawlWindowFixture : public AppFixture {
protected:
    CrawlWindowFixture()
        : screens{{QRect(0, 0, 1280, 1024), QRect(0, 25, 1280, 999)}}
        , screensSeam(screens)
        , browserSeam(browser)
        , neighboursSeam(neighbours)
        , beepSeam(beeper)
        , activitySeam(activities)
    {
        app->Prefs_CreateFolders();
        app->Prefs_SetDefaults();
        app->Startingup = true;
        app->Window_Number = -1;
        app->Prefs_Window_Left = 40;
        app->Prefs_Window_Top = 60;
        WindowMenuUntitled(-1)->setVisible(false);
        server.setFallback(route::silent());
    }
    ~CrawlWindowFixture() override
    {
        for (int i = 0; i <= app->WindowPtr.upperBound(); ++i)
            if (Dlg_Dumper* w = app->WindowPtr.at(i))
                delete w;
        flushDeferredDeletes();
        Menu::reset();
    }

    // A new crawl window, registered, placed, shown and made the active window.
    Dlg_Dumper* open()
    {
        app->Document_Create();
        Dlg_Dumper* w = app->WindowPtr.at(int(app->Window_Number));
        activate(w);
        return w;
    }
    static void activate(Dlg_Dumper* w)
    {
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    }
    // Resizes the window's content and lets the resize arrive.
    static void setContentSize(Dlg_Dumper* w, QSize size)
    {
        w->resize(size.width(), size.height() + w->barsHeight());
        settle();
    }
    // Lets the size changes that a resize causes in turn arrive too.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    template <class T>
    static T* control(const Dlg_Dumper* w, const char* name)
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    // A control's rectangle in content coordinates.
    static QRect contentRect(const Dlg_Dumper* w, const QWidget* c)
    {
        return QRect(c->mapTo(w->centralWidget(), QPoint(0, 0)), c->size());
    }

    platform::FixedScreens screens;
    platform::ScopedSeam<platform::Screens> screensSeam;
    platform::RecordingBrowser browser;
    platform::ScopedSeam<platform::Browser> browserSeam;
    crawlwindow::RecordingNeighbours neighbours;
    platform::ScopedSeam<crawlwindow::Neighbours> neighboursSeam;
    platform::CountingBeeper beeper;
    platform::ScopedSeam<platform::Beeper> beepSeam;
    platform::RecordingActivityService activities;
    platform::ScopedSeam<platform::ActivityService> activitySeam;
    TestHttpServer server;
};

} // namespace ferrovane::testing
