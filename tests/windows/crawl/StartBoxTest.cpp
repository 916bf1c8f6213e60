/*
 * Drives the start area of the crawl window: the URL box, the crawl mode pop-up and the
 * authentication tick box. The tests send key, mouse and drop events to the widgets, or call the
 * drop handlers directly, then read the outcome from the window, its session settings and the app
 * object. The URL history and the stored credentials belong to the app object, while the crawl
 * state and the mode are read through each window. Some steps lean on what earlier ones left
 * behind, such as the history entry made by a started crawl.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "app/Pictures.h"
#include "crawl/QueueModel.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::CrawlState;

namespace {

class StartBox : public ferrovane::testing::CrawlWindowFixture {};

} // namespace

TEST_F(StartBox, TheTextStaysOnOneLineAndIsMirroredIntoTitleAndWindowMenu)
{
    Dlg_Dumper* w0 = open();
    Dlg_Dumper* w1 = open();
    const struct {
        QString typed;
        QString line;
        QString menuText;
    } cases[] = {
        {"a\r\nb", "ab", "ab"},
        {"http://x.example/\tpage", "http://x.example/page", "http://x.example/page"},
        {"\n\r\t", "", ""},
        {"  spaced  ", "  spaced  ", "  spaced  "},
        // Outside text: "&" is no mnemonic in the menu, "[*]" no modification marker in the title.
        {"a&b [*]", "a&b [*]", "a&&b [*]"},
    };
    // The cases run on one window without a reset, and the last text stays in the box. The check
    // after the second window's edit relies on that leftover "a&&b [*]" to show that the template
    // item was not touched.
    for (const auto& c : cases) {
        w0->CB_URL()->setEditText(c.typed);
        EXPECT_EQ(w0->CB_URL()->currentText(), c.line);
        EXPECT_EQ(w0->title(), c.line);
        EXPECT_EQ(WindowMenuUntitled(-1)->text(), c.menuText) << "window 0 renames the template item";
    }
    w1->CB_URL()->setEditText(QStringLiteral("one&two"));
    EXPECT_EQ(app->WindowMenuItem.at(1)->text(), QStringLiteral("one&&two"));
    EXPECT_EQ(WindowMenuUntitled(-1)->text(), QStringLiteral("a&&b [*]"));
    w0->CB_URL()->setEditText(QStringLiteral("[*]"));
    // Qt reads a single "[*]" in a window title as the place for the modified mark and a doubled
    // one as literal text. So windowTitle() returns the doubled form, while the native window
    // carries the plain one.
    EXPECT_EQ(w0->windowTitle(), QStringLiteral("[*][*]"));
    EXPECT_EQ(w0->windowHandle()->title(), QStringLiteral("[*]")) << "the title shows the text as it stands";
}

TEST_F(StartBox, ReturnOrEnterStartsTheCrawlAndTheKeyGoesOn)
{
    Dlg_Dumper* w = open();
    w->CB_URL()->setFocus();
    QTest::keyClicks(w->CB_URL(), server.url());
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    QTest::keyClick(w->CB_URL(), Qt::Key_Return);
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    // Without this stop the window would still be running from Return, and the check after Enter
    // would pass even if that key did nothing.
    w->ToolbarMain()->StopButton->trigger();
    w->CB_URL()->setFocus();
    QTest::keyClick(w->CB_URL(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    EXPECT_EQ(w->CB_URL()->currentText(), server.url());
    // The history counts from 1, so an upper bound of 1 means one entry and 0 means none.
    ASSERT_EQ(app->Url_History.upperBound(), 1) << "two fresh starts of one URL, one entry";
    EXPECT_EQ(app->Url_History.at(1), server.url());
}

TEST_F(StartBox, ReturnOnATextEqualToARowIsNoChoiceFromTheList)
{
    app->Url_History.append(QStringLiteral("http://a.example/"));
    Dlg_Dumper* w = open();
    ASSERT_EQ(w->CB_URL()->itemText(2), QStringLiteral("Clear Menu"));
    w->CB_URL()->setEditText(QString());
    w->CB_URL()->setFocus();
    // An editable combo box may take Return on a text equal to one of its rows as a choice of that
    // row. Here that would wipe the history instead of starting a crawl.
    QTest::keyClicks(w->CB_URL(), QStringLiteral("Clear Menu"));
    QTest::keyClick(w->CB_URL(), Qt::Key_Return);
    // The text was crawled, so it joined the history.
    EXPECT_EQ(app->Url_History.at(1), QStringLiteral("Clear Menu"))
        << "the history is cleared only from the list";
    EXPECT_EQ(app->Url_History.at(2), QStringLiteral("http://a.example/"));
    // Return started a crawl of that text; stopped, the box takes choices again.
    w->ToolbarMain()->StopButton->trigger();

    // Opening the list with that text in the box is no choice of the clear row either.
    w->CB_URL()->showPopup();
    EXPECT_EQ(app->Url_History.upperBound(), 2);
    QAbstractItemView* list = w->CB_URL()->view();
    // The clear row is looked up again as the last one, because the new history entry has moved it
    // down from index 2.
    const int clearRow = w->CB_URL()->count() - 1;
    ASSERT_EQ(w->CB_URL()->itemText(clearRow), QStringLiteral("Clear Menu"));
    list->setCurrentIndex(list->model()->index(clearRow, 0));
    // This time the key goes to the list itself with the clear row current, which is a real
    // choice: it empties the history, the rows and the text.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(app->Url_History.upperBound(), 0);
    EXPECT_EQ(w->CB_URL()->count(), 0);
    EXPECT_EQ(w->CB_URL()->currentText(), QString());
}

TEST_F(StartBox, ADropPutsTheFirstLineIntoTheBoxAndStartsNothing)
{
    Dlg_Dumper* w = open();
    // The caller owns the returned object. The loop hands it to both drop handlers and deletes it
    // afterwards, so neither handler may keep or delete it.
    const auto text = [](const QString& t) {
        auto* m = new QMimeData;
        m->setText(t);
        return m;
    };
    const struct {
        const char* name;
        QMimeData* item;
        QString box;
    } cases[] = {
        {"two lines", text("http://one.example/\nhttp://two.example/"), "http://one.example/"},
        {"a line ending in CR LF", text("http://one.example/\r\nnext"), "http://one.example/"},
        {"one line", text("http://only.example/"), "http://only.example/"},
        {"a leading line end", text("\nhttp://late.example/"), ""},
    };
    for (const auto& c : cases) {
        // The known text tells an emptied box from an untouched one: a drop with a leading line
        // end must leave "", not "before".
        w->CB_URL()->setEditText(QStringLiteral("before"));
        w->Event_DropObject(c.item, Qt::CopyAction);
        EXPECT_EQ(w->CB_URL()->currentText(), c.box) << c.name << " on the window";
        w->CB_URL()->setEditText(QStringLiteral("before"));
        w->CB_URL_DropObject(c.item, Qt::CopyAction);
        EXPECT_EQ(w->CB_URL()->currentText(), c.box) << c.name << " on the box";
        delete c.item;
    }
    // A file is no start text, even though file managers offer its path as text.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/list.txt"))});
    // Both formats are set on purpose: a handler that looked only for text would put the path into
    // the box.
    file.setText(QStringLiteral("/tmp/list.txt"));
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    for (QMimeData* item : {&file, &picture}) {
        w->CB_URL()->setEditText(QStringLiteral("before"));
        w->Event_DropObject(item, Qt::CopyAction);
        w->CB_URL_DropObject(item, Qt::CopyAction);
        EXPECT_EQ(w->CB_URL()->currentText(), QStringLiteral("before"));
    }
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    EXPECT_EQ(w->queue().count(), 0);
}

TEST_F(StartBox, ATextDroppedOnTheBoxReplacesItsText)
{
    Dlg_Dumper* w = open();
    w->CB_URL()->setEditText(QStringLiteral("old"));
    QMimeData item;
    item.setText(QStringLiteral("http://dropped.example/\nsecond"));
    // The events go to the inner line edit, which lies under the pointer in a real drag. Its
    // built-in drop would insert the text beside "old" and not replace it.
    QLineEdit* edit = w->CB_URL()->lineEdit();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    EXPECT_EQ(w->CB_URL()->currentText(), QStringLiteral("http://dropped.example/"));
}

TEST_F(StartBox, TheCrawlModePopUpSetsAndShowsTheMode)
{
    Dlg_Dumper* w = open();
    ASSERT_EQ(w->session().settings().Prefs_ExtractLinks, 1);
    QStringList seen;
    const auto choose = [&](const QString& text) {
        // The timer is armed before the click because an open menu can hold the click until it
        // closes; the timer then fires while the menu is up. The text is copied into the lambda
        // since it runs later.
        QTimer::singleShot(0, [&seen, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open, nothing is recorded and the comparison of the seen items fails,
            // rather than the test crashing here.
            if (!menu)
                return;
            for (QAction* a : menu->actions()) {
                // The marks are taken before the choice is made, so they show the mode the menu
                // opened with: "Web Site*" is listed although "This Page" is then picked.
                seen << a->text() + (a->isChecked() ? u'*' : u' ');
                if (a->text() == text)
                    menu->setActiveAction(a);
            }
            if (text.isEmpty())
                menu->close();
            else
                QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(w->Canvas2(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    };
    choose(QStringLiteral("This Page"));
    EXPECT_EQ(seen, QStringList({"Web Site*", "This Page "}));
    EXPECT_EQ(w->session().settings().Prefs_ExtractLinks, 0);
    EXPECT_EQ(w->StaticText10()->text(), QStringLiteral("This Page"));
    // Equal cache keys mean that both share the same image data, so the icon is compared without
    // looking at pixels.
    EXPECT_EQ(w->Canvas3()->backdrop().cacheKey(), Icon_Menu_WebPage().cacheKey());

    // Closed without a choice: nothing changes.
    seen.clear();
    choose(QString());
    EXPECT_EQ(seen, QStringList({"Web Site ", "This Page*"}));
    EXPECT_EQ(w->session().settings().Prefs_ExtractLinks, 0);

    // An odd stored mode checks neither item and shows as this page.
    w->session().setExtractLinks(2);
    seen.clear();
    choose(QStringLiteral("Web Site"));
    EXPECT_EQ(seen, QStringList({"Web Site ", "This Page "}));
    EXPECT_EQ(w->session().settings().Prefs_ExtractLinks, 1);
    EXPECT_EQ(w->StaticText10()->text(), QStringLiteral("Web Site"));
}

TEST_F(StartBox, AClickOnlyTicksTheAuthenticationBoxAndTheSheetDecides)
{
    const struct {
        const char* name;
        QString user;
        QString password;
        bool ticked;
    } cases[] = {
        {"cancelled with empty fields", "", "", false},
        {"a user name alone", "ann", "", false},
        {"a password alone", "", "secret", false},
        {"both", "ann", "secret", true},
    };
    for (const auto& c : cases) {
        // A new window for each case starts with its own tick box, so a tick from one case can't
        // carry over to the next.
        Dlg_Dumper* w = open();
        app->Prefs_UserID.clear();
        app->Prefs_Password.clear();
        neighbours.calls.clear();
        // The answer must be in place before the click, since the outcome is checked as soon as
        // the click returns. The tick stays only when both fields are filled: "ann" with an empty
        // password leaves the box clear.
        neighbours.sheetAnswers = {{c.user, c.password}};
        QTest::mouseClick(w->CK_Auth(), Qt::LeftButton);
        EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("AuthSettings")}) << c.name;
        EXPECT_EQ(w->CK_Auth()->isChecked(), c.ticked) << c.name;
        EXPECT_EQ(w->session().settings().Prefs_Auth, c.ticked) << c.name;
        if (c.ticked) {
            EXPECT_EQ(w->session().settings().Prefs_UserID, QStringLiteral("ann"))
                << "the idle window takes the credentials at once";
            // A second click on a ticked box neither clears it nor opens the sheet.
            QTest::mouseClick(w->CK_Auth(), Qt::LeftButton);
            EXPECT_TRUE(w->CK_Auth()->isChecked());
            // The count is still the one call from the first click, as the list is not cleared in
            // between.
            EXPECT_EQ(neighbours.calls.size(), 1);
        }
        w->close();
    }
}
