#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "windows/starturl/StartBox.h"

using namespace ferrovane;

namespace {

class StartBox : public ferrovane::testing::ExportFixture {
protected:
    StartBox()
    {
        box = window.box;
        startbox::prepare(box);
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    QStringList history() const
    {
        QStringList out;
        for (int i = 1; i <= app->Url_History.upperBound(); ++i)
            out << app->Url_History.at(i);
        return out;
    }
    void addList(const char* url, const char* name, const char* flag)
    {
        const int r = app->Prefs_URL_List.appendRow();
        app->Prefs_URL_List.at(r, 1) = QString::fromUtf8(url);
        app->Prefs_URL_List.at(r, 2) = QString::fromUtf8(name);
        app->Prefs_URL_List.at(r, 3) = QString::fromUtf8(flag);
    }
    // The user picks row i from the drop-down.
    void pick(int i)
    {
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    ferrovane::testing::CrawlWindowStandIn window;
    QComboBox* box = nullptr;
    const QString clear = QStringLiteral("Clear Menu");
};

TEST_F(StartBox, AddingPutsTheUrlFirstSavesAndSelectsTheWholeText)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    startbox::URLHistory_Add(box, QStringLiteral("http://a.example/"), QStringLiteral("http://a.example/"));
    startbox::URLHistory_Add(box, QStringLiteral("http://b.example/"), QStringLiteral("http://b.example/"));
    EXPECT_EQ(history(), (QStringList{"http://b.example/", "http://a.example/"}));
    EXPECT_EQ(rows(), (QStringList{"http://b.example/", "http://a.example/", "", clear}));
    Main::Prefs_WaitForSaves();
    EXPECT_EQ(savedLines({"/URLHistory="}),
              (QStringList{"/URLHistory=\thttp://b.example/", "/URLHistory=\thttp://a.example/"}));
    EXPECT_EQ(box->currentText(), QStringLiteral("http://b.example/"));
    EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("http://b.example/"));
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(StartBox, AKnownUrlChangesNeitherHistoryNorFileNorRowsButStillFillsTheBox)
{
    app->Url_History.append(QStringLiteral("http://Known.example/"));
    startbox::URLHistory_Load(box);
    startbox::URLHistory_Add(box, QStringLiteral("HTTP://known.EXAMPLE/"),
                             QStringLiteral("HTTP://known.EXAMPLE/"));
    EXPECT_EQ(history(), QStringList{"http://Known.example/"});
    EXPECT_FALSE(QFile::exists(prefsFile()));
    EXPECT_EQ(rows(), (QStringList{"http://Known.example/", "", clear}));
    EXPECT_EQ(box->currentText(), QStringLiteral("HTTP://known.EXAMPLE/"));
    EXPECT_EQ(box->lineEdit()->selectedText(), box->currentText());
}

TEST_F(StartBox, AtTheCapTheOldestGoesAndTheHistoryComesBackAfterARestart)
{
    for (int i = 1; i <= 26; ++i) {
        const QString url = QStringLiteral("http://site%1.example/").arg(i);
        startbox::URLHistory_Add(box, url, url);
    }
    EXPECT_EQ(app->Url_History.upperBound(), 25);
    EXPECT_EQ(history().first(), QStringLiteral("http://site26.example/"));
    EXPECT_EQ(history().last(), QStringLiteral("http://site2.example/"));

    Main restarted;
    restarted.Folder_Prefs = app->Folder_Prefs;
    restarted.Prefs_Load();
    QStringList loaded;
    for (int i = 1; i <= restarted.Url_History.upperBound(); ++i)
        loaded << restarted.Url_History.at(i);
    EXPECT_EQ(loaded, history());
}

TEST_F(StartBox, APasswordTypedInTheUrlStaysOutOfTheHistory)
{
    startbox::URLHistory_Add(box, QStringLiteral("http://ann:secret@example.com/"),
                             QStringLiteral("http://ann:secret@example.com/"));
    EXPECT_EQ(history(), QStringList{"http://ann@example.com/"});
    Main::Prefs_WaitForSaves();
    ASSERT_TRUE(QFile::exists(prefsFile()));
    EXPECT_FALSE(readText(prefsFile()).contains(QStringLiteral("secret")));
    EXPECT_EQ(box->currentText(), QStringLiteral("http://ann:secret@example.com/"))
        << "the box keeps what was typed";
}

TEST_F(StartBox, PickingClearMenuEmptiesTheHistoryAndKeepsTheListNames)
{
    app->Url_History.append(QStringLiteral("http://a/"));
    addList("http://x/", "Shops", "1");
    startbox::URLHistory_Load(box);
    ASSERT_EQ(rows(), (QStringList{"http://a/", "", "Shops", "", clear}));
    pick(4);
    startbox::CB_URL_SelectionChanged(box);
    EXPECT_EQ(app->Url_History.upperBound(), 0);
    EXPECT_TRUE(savedLines({"/URLHistory="}).isEmpty());
    EXPECT_TRUE(QFile::exists(prefsFile()));
    EXPECT_EQ(rows(), (QStringList{"Shops", "", clear}));
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_TRUE(box->currentText().isEmpty());
}

TEST_F(StartBox, PickingAnEmptyRowLeavesTheBoxEmptyAndTheHistoryAlone)
{
    app->Url_History.append(QStringLiteral("http://a/"));
    startbox::URLHistory_Load(box);
    pick(1);
    startbox::CB_URL_SelectionChanged(box);
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_EQ(history(), QStringList{"http://a/"});

    pick(0);
    startbox::CB_URL_SelectionChanged(box);
    EXPECT_EQ(box->currentText(), QStringLiteral("http://a/"));
}

TEST_F(StartBox, ARebuildKeepsTheTypedTextAndReturnAddsNoRow)
{
    addList("http://x/", "Shops", "1");
    startbox::URLHistory_Load(box);
    window.show();
    box->setFocus();
    box->setEditText(QString());
    QTest::keyClicks(box->lineEdit(), "http://typed.example/");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rows(), (QStringList{"Shops", "", clear}));
    startbox::reloadStartBoxOf(&window);
    EXPECT_EQ(box->currentText(), QStringLiteral("http://typed.example/"));
    EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(StartBox, TypingCompletesFromTheRows)
{
    addList("http://x/", "Shops abroad", "1");
    startbox::URLHistory_Load(box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setEditText(QString());
    QTest::keyClicks(box->lineEdit(), "sho");
    EXPECT_EQ(box->currentText(), QStringLiteral("shops abroad"));
}

TEST_F(StartBox, AFailureWhileLoadingIsLoggedUnderTheMethod)
{
    app->Prefs_URL_List.redim(1, 1); // a table too narrow for its readers
    startbox::URLHistory_Load(box);
    EXPECT_TRUE(errorLog().contains(
        QStringLiteral("[Dlg_Dumper] URLHistory_Load (method) - Out of Bounds Exception")));
    startbox::URLHistory_Load(nullptr);
    EXPECT_TRUE(
        errorLog().contains(QStringLiteral("[Dlg_Dumper] URLHistory_Load (method) - Nil Object Exception")));
}

} // namespace
