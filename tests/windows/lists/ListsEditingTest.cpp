/*
 * Drives the URL lists window through its toolbar, keys, cell presses, name menu and drops. Rows
 * are put in the preferences before open() and then appear in the window's own model, where edits
 * stay until the window is left. The tests therefore compare shown(), the rows on screen as
 * "url|name|enabled", separately from stored(), the saved ones. Questions and menus are answered
 * by scripted objects, whose answers must be set before the action that triggers them.
 */
#include <sys/stat.h>

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "ListsFixture.h"

using namespace ferrovane;

namespace {

class ListsEditing : public ferrovane::testing::ListsFixture {
protected:
    // Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value. The
    // QFile closes on return, so the bytes are on disk when the caller gets the path.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = root.path() + u'/' + QLatin1String(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The caller owns the returned object and has to delete it.
    static QMimeData* filesDrop(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        return data;
    }
    QLineEdit* openEditor() const
    {
        // A view hides a closed editor and deletes it later, so old ones can still be among the
        // children. isHidden() is used rather than isVisible() because an editor in a window not
        // yet shown is not visible, though it is open.
        for (QLineEdit* e : window->LB_Addresses()->findChildren<QLineEdit*>())
            if (!e->isHidden())
                return e;
        return nullptr;
    }
};

TEST_F(ListsEditing, NewAppendsAnEnabledDefaultRowAndEditsItsUrl)
{
    addStored("http://a/", "A", "1");
    auto* w = open();
    w->ToolbarLists()->NewButton->trigger();
    // The new row starts with a blank URL, the name Default and the enabled flag 1.
    EXPECT_EQ(shown(), (QStringList{"http://a/|A|1", "|Default|1"}));
    EXPECT_TRUE(openEditor());
    EXPECT_EQ(w->LB_Addresses()->currentIndex(), w->rows()->index(1, 0));
}

// An editor still open when the window is left or closed is committed first, or the typed URL
// would be lost.
TEST_F(ListsEditing, TheUrlBeingTypedIsSavedWhenTheWindowIsLeft)
{
    auto* w = open();
    w->show();
    w->ToolbarLists()->NewButton->trigger();
    QLineEdit* editor = openEditor();
    ASSERT_TRUE(editor);
    // This changes the editor's text only; the model and the preferences do not have it until the
    // deactivation below.
    editor->setText(QStringLiteral("http://typed/"));
    w->Event_Deactivated();
    EXPECT_EQ(stored(), QStringList{"http://typed/|Default|1"});
}

TEST_F(ListsEditing, EditAndDoublePressEditTheFirstSelectedRowWithTheTextSelected)
{
    addStored("http://a/", "A", "1");
    addStored("http://b/", "B", "1");
    auto* w = open();
    w->show();
    // Selected in the order 1, 0, yet row 0 is edited: "first" means topmost in the list, not
    // first selected.
    select({1, 0});
    w->ToolbarLists()->EditButton->trigger();
    EXPECT_EQ(w->LB_Addresses()->currentIndex(), w->rows()->index(0, 0));
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(openEditor()->selectedText(), QStringLiteral("http://a/"));
    // Closes this editor, so that the next openEditor() finds the one opened by the double press.
    w->LB_Addresses()->commitEditing();

    // A double press edits the column recorded here, which a cell press normally sets. Column 1 is
    // the name, hence "B" below.
    w->Status_Column = 1;
    select({1});
    w->LB_Addresses_DoublePressed();
    EXPECT_EQ(w->LB_Addresses()->currentIndex(), w->rows()->index(1, 1));
    EXPECT_EQ(openEditor()->selectedText(), QStringLiteral("B"));
}

TEST_F(ListsEditing, DeleteAsksUnlessEverySelectedUrlIsBlank)
{
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        platform::AlertAnswer answer;
        const char* message; // null: no question
        QStringList left;
    };
    // The rows are a normal URL, one of three spaces, and one with spaces around it. The first
    // case scripts Cancel, so the row could not disappear if a question were asked. The second
    // shows that the message quotes the URL with its outer spaces.
    const Case cases[] = {
        {"blank_only_goes_without_asking",
         {1},
         platform::AlertAnswer::Cancel,
         nullptr,
         {"http://a/|A|1", " http://c/ |C|1"}},
        {"one_row_asks_with_its_url_untrimmed",
         {2},
         platform::AlertAnswer::Action,
         "Do you really want to remove \" http://c/ \"?",
         {"http://a/|A|1", "   |B|1"}},
        {"several_rows_ask_the_other_question",
         {0, 1},
         platform::AlertAnswer::Action,
         "Are you sure you want to remove selected items?",
         {" http://c/ |C|1"}},
        {"cancel_keeps_every_row",
         {0, 2},
         platform::AlertAnswer::Cancel,
         "Are you sure you want to remove selected items?",
         {"http://a/|A|1", "   |B|1", " http://c/ |C|1"}},
    };
    for (const Case& c : cases) {
        app->Prefs_URL_List.redim(0, 5);
        addStored("http://a/", "A", "1");
        addStored("   ", "B", "1");
        addStored(" http://c/ ", "C", "1");
        auto* w = open();
        // Answers and recorded alerts are reset in each round, so the count of one below belongs
        // to this deletion alone.
        alerts.shown.clear();
        alerts.answers = {c.answer};
        select(c.selected);
        w->ToolbarLists()->DeleteButton->trigger();
        if (c.message) {
            // Stops here on a wrong count, since the next line reads the first alert.
            ASSERT_EQ(alerts.shown.size(), 1u) << c.name;
            const platform::AlertRequest& a = alerts.shown[0];
            EXPECT_EQ(a.message, QString::fromUtf8(c.message)) << c.name;
            EXPECT_EQ(a.icon, platform::AlertIcon::Question);
            EXPECT_EQ(a.title, QStringLiteral("Caution"));
            EXPECT_EQ(a.cancelCaption, QStringLiteral("Cancel"));
            EXPECT_TRUE(a.cancelVisible);
        } else {
            EXPECT_TRUE(alerts.shown.empty()) << c.name;
        }
        EXPECT_EQ(shown(), c.left) << c.name;
        EXPECT_EQ(stored().size(), 3) << "nothing is saved by deleting";
        // The window goes before the list is emptied and refilled, so each round begins with the
        // same three rows and no old selection.
        delete window.data();
        app->Prefs_URL_List.redim(0, 5);
    }
}

// Delete and Backspace in the list remove the selected rows as the toolbar's Delete does, with
// its question; in an open cell editor they edit the text.
TEST_F(ListsEditing, DeleteAndBackspaceRemoveTheSelectedRowsAfterTheQuestion)
{
    addStored("http://a/", "A", "1");
    addStored("http://b/", "B", "1");
    addStored("http://c/", "C", "1");
    auto* w = open();
    w->show();
    UrlListView* list = w->LB_Addresses();
    list->setFocus();

    alerts.answers = {platform::AlertAnswer::Cancel};
    select({1});
    QTest::keyClick(list, Qt::Key_Backspace);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("Do you really want to remove \"http://b/\"?"));
    EXPECT_EQ(shown().size(), 3);

    alerts.answers = {platform::AlertAnswer::Action};
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(shown(), (QStringList{"http://a/|A|1", "http://c/|C|1"}));

    alerts.answers = {platform::AlertAnswer::Action};
    select({0, 1});
    // Delete on the numeric keypad arrives with KeypadModifier set and has to work like the plain
    // key.
    QTest::keyClick(list, Qt::Key_Delete, Qt::KeypadModifier);
    EXPECT_EQ(alerts.shown.back().message, QStringLiteral("Are you sure you want to remove selected items?"));
    EXPECT_TRUE(shown().isEmpty());

    // Nothing selected: nothing asked.
    delete window.data();
    app->Prefs_URL_List.redim(0, 5);
    addStored("http://d/", "D", "1");
    // A new window starts without a selection, which the next key press needs.
    w = open();
    w->show();
    list = w->LB_Addresses();
    const size_t asked = alerts.shown.size();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(alerts.shown.size(), asked);

    // In the cell editor the key edits the text.
    select({0});
    w->ToolbarLists()->EditButton->trigger();
    QLineEdit* editor = openEditor();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(alerts.shown.size(), asked);
    EXPECT_TRUE(editor->text().isEmpty());
    list->commitEditing();
    EXPECT_EQ(shown(), QStringList{"|D|1"});
}

TEST_F(ListsEditing, DuplicateAppendsCopiesInReverseOrder)
{
    for (const char* u : {"u0", "u1", "u2", "u3", "u4"})
        addStored(u, "N", "1");
    // The first record is at row 1 in this array, so row 4 is u3 and column 3 is its enabled flag.
    // The 0 must turn up in the copy as "u3|N|0".
    app->Prefs_URL_List.at(4, 3) = QStringLiteral("0");
    auto* w = open();
    select({1, 3});
    w->ToolbarLists()->DuplicateButton->trigger();
    // Rows 1 and 3 are copied from the bottom up, so u3 comes before u1 after the five originals.
    EXPECT_EQ(shown().mid(5), (QStringList{"u3|N|0", "u1|N|1"}));
    EXPECT_EQ(w->LB_Addresses()->selectionModel()->selectedRows().size(), 2);
}

TEST_F(ListsEditing, TheListNameMenu)
{
    addStored("http://1/", "Work", "1");
    addStored("http://2/", "work", "1");
    addStored("http://3/", "Home", "1");
    addStored("http://4/", "R&D", "1");
    auto* w = open();
    QStringList entries;
    QString checked;
    // Records the entries each time a menu opens and returns the action to choose; null would mean
    // that nothing was chosen.
    menus.choose = [&](QMenu& menu) -> QAction* {
        entries.clear();
        for (QAction* a : menu.actions()) {
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->isChecked())
                checked = a->text();
        }
        // Matches on the action's data, which holds the plain name, because the visible text has
        // its ampersands doubled.
        for (QAction* a : menu.actions())
            if (a->data().toString() == u"Home")
                return a;
        return nullptr;
    };
    // The point 14, 20 is the farthest one that still opens the menu; the loop at the end tries 15
    // across and 21 down.
    EXPECT_TRUE(w->LB_Addresses_CellPressed(1, 1, 14, 20));
    // Names differing only in case share one entry with the first spelling, so "work" is missing.
    // "R&D" becomes "R&&D" because a single ampersand in an action's text marks a shortcut letter.
    EXPECT_EQ(entries, (QStringList{"Work", "Home", "R&&D", "-", "Edit..."}));
    // Row 1 is named "work", and the shared entry "Work" is checked for it.
    EXPECT_EQ(checked, QStringLiteral("Work"));
    EXPECT_EQ(shown()[1], QStringLiteral("http://2/|Home|1"));
    EXPECT_EQ(w->Status_Column, 1);

    // Edit... opens the name's editor.
    menus.choose = [](QMenu& menu) { return menu.actions().last(); };
    EXPECT_TRUE(w->LB_Addresses_CellPressed(3, 1, 2, 2));
    EXPECT_EQ(w->LB_Addresses()->currentIndex(), w->rows()->index(3, 1));
    ASSERT_TRUE(openEditor());
    // The editor shows the name itself, with one ampersand.
    EXPECT_EQ(openEditor()->text(), QStringLiteral("R&D"));
    w->LB_Addresses()->commitEditing();

    // Presses outside the hot corner open nothing, and still record the column.
    menus.shown = 0;
    // Each point breaks one condition: too far right, too far down, or in the URL column.
    for (auto [column, x, y] : {std::tuple{1, 15, 3}, std::tuple{1, 3, 21}, std::tuple{0, 3, 3}}) {
        EXPECT_FALSE(w->LB_Addresses_CellPressed(0, column, x, y));
        EXPECT_EQ(w->Status_Column, column);
    }
    EXPECT_EQ(menus.shown, 0);
    EXPECT_EQ(shown()[0], QStringLiteral("http://1/|Work|1"));
}

TEST_F(ListsEditing, APressIsMeasuredInsideItsCell)
{
    addStored("http://1/", "Work", "1");
    addStored("http://2/", "Home", "1");
    auto* w = open();
    w->show();
    UrlListView* list = w->LB_Addresses();
    // visualRect() is in viewport coordinates, so the clicks go to the viewport. Column 1 starts
    // to the right of the URL column, so an x measured from the list's edge would not match the
    // offset in the cell.
    const QRect cell = list->visualRect(w->rows()->index(1, 1));
    // An offset of 20 lies beyond the limit of 14 and must open nothing; the offset of 6 below
    // lies within it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(20, 5));
    EXPECT_EQ(menus.shown, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(6, 5));
    EXPECT_EQ(menus.shown, 1);
}

TEST_F(ListsEditing, DroppedFilesAndText)
{
    const QString lf = file("lf.txt", "http://one/\n\nhttp://two/\n");
    const QString crlf = file("crlf.txt", "http://three/\r\nhttp://four/");
    const QString cr = file("cr.txt", "http://five/\rhttp://six\t/");
    const QString empty = file("empty.txt", "");
    const QString fifo = root.path() + QStringLiteral("/fifo");
    // Opening a pipe for reading blocks until a writer appears, so a drop that tried to read it
    // would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = file("huge.txt", "http://huge/\n");
    // Grows the file to exactly 16 MiB, or 16777216 bytes, the smallest size that is refused. It
    // begins with a URL line, so reading it would add rows.
    ASSERT_TRUE(QFile::resize(huge, 16 * 1024 * 1024));
    const QString justUnder = file("under.txt", "");
    // One byte less is accepted. The file has no line end, so it makes a single row, and only the
    // row count is compared.
    ASSERT_TRUE(QFile::resize(justUnder, 16 * 1024 * 1024 - 1));

    struct Case {
        const char* name;
        QMimeData* data;
        int added; // -1: compare lines
        QStringList lines;
    };
    auto* text = new QMimeData;
    // The final line end yields a third, blank row, just as it does for files.
    text->setText(QStringLiteral("http://a/\r\nhttp://b\t/\n"));
    const Case cases[] = {
        {"an_lf_file_with_an_empty_line_and_a_last_line_end",
         filesDrop({lf}),
         -1,
         {"http://one/", "", "http://two/", ""}},
        {"crlf_and_cr_files_in_the_order_of_the_drag",
         filesDrop({crlf, cr}),
         -1,
         {"http://three/", "http://four/", "http://five/", "http://six/"}},
        {"a_folder_is_skipped", filesDrop({root.path(), lf}), -1, {"http://one/", "", "http://two/", ""}},
        {"an_empty_file_adds_nothing", filesDrop({empty}), 0, {}},
        {"a_pipe_and_a_file_of_16_mib_are_not_read", filesDrop({fifo, huge}), 0, {}},
        {"a_file_just_under_16_mib_is_read", filesDrop({justUnder}), 1, {}},
        {"dropped_text_loses_its_cr_and_tab", text, -1, {"http://a/", "http://b/", ""}},
    };
    for (const Case& c : cases) {
        auto* w = open();
        // The selected, disabled row shows that a drop appends after existing rows and leaves both
        // them and the selection alone.
        w->AddURL(QStringLiteral("http://kept/"), QStringLiteral("K"), false);
        select({0});
        w->LB_Addresses_DropObject(c.data);
        // Skips the kept row, leaving what the drop added.
        QStringList added = shown().mid(1);
        if (c.added >= 0) {
            EXPECT_EQ(added.size(), c.added) << c.name;
        } else {
            QStringList expected;
            for (const QString& l : c.lines)
                expected << l + QStringLiteral("|Default|1");
            EXPECT_EQ(added, expected) << c.name;
        }
        EXPECT_EQ(shown().first(), QStringLiteral("http://kept/|K|0"));
        EXPECT_EQ(w->LB_Addresses()->selectionModel()->selectedRows().size(), 1) << "the selection stays";
        // The drop handler does not take the data over, so the test frees it once the round's
        // checks are done.
        delete c.data;
        delete window.data();
    }
}

} // namespace
