// Crawl windows made the way the program makes them, offscreen: an application object over a
// temporary home, a large fake screen, and fakes for the browser, the neighbouring windows, the
// beep, the keyboard, the activity token and the attention request; helpers to look at the
// window, to start a crawl by typing and Return and to wait for its end.
//
// With the window settings a crawl goes to a local server that never answers, so it stays
// running until the test pauses or stops it; with the crawl settings the server answers what
// the test routes, and the pace is quick.
#pragma once

#include <map>
#include <set>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "app/Menu.h"
#include "app/moNotifierModule.h"
#include "crawl/QueueModel.h"
#include "platform/Activity.h"
#include "platform/Attention.h"
#include "platform/Beep.h"
#include "platform/Browser.h"
#include "platform/Keyboard.h"
#include "platform/Screens.h"
#include "windows/crawl/CrawlNeighbours.h"
#include "windows/crawl/Dlg_Dumper.h"
#include "windows/crawl/Toolbar_Main.h"
#include "windows/results/AddressListModel.h"

namespace ferrovane::testing {

class CrawlWindowFixture : public AppFixture {
protected:
    // Window: the settings defaults, the program still starting, windows placed at 40, 60, and
    // a server that never answers. Crawl: the settings defaults and the file-type map, the
    // program started, two connections at a quick pace and no connection log. AsTheProgramStarts:
    // nothing set, so that the test runs the program's own start-up.
    enum class Settings { Window, Crawl, AsTheProgramStarts };

    explicit CrawlWindowFixture(Settings settings = Settings::Window)
        : screens{{QRect(0, 0, 1280, 1024), QRect(0, 25, 1280, 999)}}
        , screensSeam(screens)
        , browserSeam(browser)
        , neighboursSeam(neighbours)
        , beepSeam(beeper)
        , keyboardSeam(keyboard)
        , activitySeam(activities)
        , attentionSeam(attention)
    {
        if (settings == Settings::AsTheProgramStarts)
            return;
        app->Prefs_CreateFolders();
        app->Prefs_SetDefaults();
        app->Window_Number = -1;
        if (settings == Settings::Window) {
            app->Startingup = true;
            app->Prefs_Window_Left = 40;
            app->Prefs_Window_Top = 60;
            WindowMenuUntitled(-1)->setVisible(false);
            server.setFallback(route::silent());
            return;
        }
        app->Map_Init();
        app->Startingup = false;
        app->Activated = true;
        app->Prefs_Connections = 2;
        app->Prefs_Bandwidth = 20;
        app->Prefs_TimeOut = 5;
        app->Prefs_LogTransactions = 0;
    }
    ~CrawlWindowFixture() override
    {
        for (int i = 0; i <= app->WindowPtr.upperBound(); ++i)
            if (Dlg_Dumper* w = app->WindowPtr.at(i))
                delete w;
        moNotifierModule::KillNotifiers();
        flushDeferredDeletes();
        Menu::reset();
    }

    // A new crawl window, registered, placed, shown and made the active window, so that it has
    // taken its settings snapshot.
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

    // Types text into the start box and presses Return, as the user starts a crawl.
    static void typeAndReturn(Dlg_Dumper* w, const QString& text)
    {
        w->CB_URL()->setEditText(QString());
        QTest::keyClicks(w->CB_URL(), text);
        QTest::keyClick(w->CB_URL(), Qt::Key_Return);
    }

    static bool waitIdle(Dlg_Dumper* w, int timeoutMs = 20000)
    {
        return waitUntil([w] { return w->crawlState() == CrawlState::Idle; }, timeoutMs);
    }

    static QString status(Dlg_Dumper* w) { return w->ST_GeneralStatus()->text(); }

    static QStringList column(Dlg_Dumper* w, int column)
    {
        QStringList cells;
        for (int r = 0; r < w->queue().count(); ++r)
            cells << w->queue().cell(r, column);
        return cells;
    }

    // The paths of the queue rows in one lock state (done, or held by a connection).
    static QSet<QString> pathsIn(Dlg_Dumper* w, QueueRow::Lock state)
    {
        QSet<QString> paths;
        for (int r = 0; r < w->queue().count(); ++r)
            if (w->queue().lockState(r) == state)
                paths.insert(QUrl(w->queue().cell(r, QueueRow::URL)).path());
        return paths;
    }

    static QSet<QString> donePaths(Dlg_Dumper* w) { return pathsIn(w, QueueRow::Lock::Done); }

    // How often the server was asked for each path.
    std::map<QString, int> requestCounts() const
    {
        std::map<QString, int> counts;
        for (const RecordedRequest& r : server.requests())
            counts[QString::fromLatin1(r.path())] += 1;
        return counts;
    }

    // A result list's rows, the addresses it shows, one cell's text and a column's header.
    static AddressListModel& rowsOf(const QTableView* list)
    {
        auto* rows = qobject_cast<AddressListModel*>(list->model());
        EXPECT_NE(rows, nullptr) << list->objectName().toStdString();
        return *rows;
    }
    static QStringList listTexts(const QTableView* list)
    {
        QStringList texts;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            texts << cell(list, i, 0);
        return texts;
    }
    static QString cell(const QTableView* list, int row, int column)
    {
        return list->model()->index(row, column).data().toString();
    }
    static QString header(const QTableView* list, int column)
    {
        return list->model()->headerData(column, Qt::Horizontal).toString();
    }
    // Makes a row the current one, as a click on it does.
    static void selectRow(QTableView* list, int row) { list->setCurrentIndex(list->model()->index(row, 0)); }

    // Records every connection number that claimed a queue row.
    void watchClaims(Dlg_Dumper* w)
    {
        QObject::connect(&w->queue(), &QAbstractItemModel::dataChanged, w,
                         [this, w](const QModelIndex& from, const QModelIndex& to) {
                             for (int r = from.row(); r <= to.row(); ++r)
                                 if (w->queue().lockState(r) == QueueRow::Lock::Claimed)
                                     claimers.insert(w->queue().holder(r));
                         });
    }

    platform::FixedScreens screens;
    platform::ScopedSeam<platform::Screens> screensSeam;
    platform::RecordingBrowser browser;
    platform::ScopedSeam<platform::Browser> browserSeam;
    crawlwindow::RecordingNeighbours neighbours;
    platform::ScopedSeam<crawlwindow::Neighbours> neighboursSeam;
    platform::CountingBeeper beeper;
    platform::ScopedSeam<platform::Beeper> beepSeam;
    platform::FixedKeyboard keyboard;
    platform::ScopedSeam<platform::Keyboard> keyboardSeam;
    platform::RecordingActivityService activities;
    platform::ScopedSeam<platform::ActivityService> activitySeam;
    platform::RecordingAttentionLayer attention;
    platform::ScopedSeam<platform::AttentionLayer> attentionSeam;
    TestHttpServer server;
    std::set<int> claimers;
};

// Whole crawls in a crawl window: the crawl settings unless told otherwise.
class CrawlWindowTest : public CrawlWindowFixture {
protected:
    explicit CrawlWindowTest(Settings settings = Settings::Crawl)
        : CrawlWindowFixture(settings)
    {
    }
};

} // namespace ferrovane::testing
