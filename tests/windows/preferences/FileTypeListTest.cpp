// The file-type list: the working copy and its rows, check-box clicks through the row key, the
// list's painting, and the download-class selector.
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "PrefsFixture.h"
#include "QtPrinters.h"

namespace {

// Sets up small file-type maps and reads back the two places where a flag shows in the window.
// flags() reads the window's working copy of the map and boxes() reads the check boxes of the
// list; the tests compare both because a change can reach one and not the other. setMap() writes
// the application's map, so it has to run before open(), which copies that map into the window.
// The readers need an open window and change nothing in it.
class FileTypeList : public ferrovane::testing::PrefsFixture {
protected:
    // A map of one row per (MIME type, download flag).
    void setMap(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        // Dropping to zero rows clears the factory types and keeps nine columns, so the rows
        // appended below have a column 7 for the flag. Rows and columns are addressed from 1.
        app->etx_map.redim(0, 9);
        int n = 0;
        for (const auto& [mime, flag] : rows) {
            const int row = app->etx_map.appendRow();
            // The counter goes up here, and the extension two lines on relies on it: the first row
            // becomes "Type 1" and ".e1".
            app->etx_map.at(row, 1) = QStringLiteral("Type %1").arg(++n);
            app->etx_map.at(row, 2) = QLatin1String(mime);
            app->etx_map.at(row, 3) = QStringLiteral(".e%1").arg(n);
            app->etx_map.at(row, 7) = QLatin1String(flag);
        }
    }

    // The working copy's download flags, one character per row ("1", "0" or "?" for others).
    static QString flags(const Dlg_Prefs* w)
    {
        QString out;
        for (int i = 1; i <= w->etx_map.lastRow(); ++i) {
            const QString& flag = w->etx_map.at(i, 7);
            // The texts are compared exactly, so "01" and an empty flag both show as "?". This
            // tells an untouched odd flag from one the window has rewritten.
            out += flag == QLatin1String("1") ? u'1' : flag == QLatin1String("0") ? u'0' : u'?';
        }
        return out;
    }
    // The list's boxes in list order.
    static QString boxes(Dlg_Prefs* w)
    {
        QString out;
        for (int r = 0; r < w->LB_Map()->topLevelItemCount(); ++r)
            out += w->LB_Map()->topLevelItem(r)->checkState(0) == Qt::Checked ? u'1' : u'0';
        return out;
    }
};

} // namespace

TEST_F(FileTypeList, LoadMapListsEveryTypeWithItsKeyAndFlag)
{
    // Loading reads the flag as a number, so "01" counts as on like "1", and an empty flag counts
    // as off. The four boxes therefore read "1010".
    setMap({{"text/html", "1"}, {"image/gif", "0"}, {"image/png", "01"}, {"video/mpeg", ""}});
    Dlg_Prefs* w = open();
    EXPECT_EQ(w->etx_map, app->etx_map);
    ferrovane::prefs::ListBox* list = w->LB_Map();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(boxes(w), "1010") << "a flag is on when its number is 1";
    EXPECT_EQ(list->topLevelItem(0)->text(0), ".e1");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Type 1");
    // The third column holds the map row as text, counted from 1, while list positions count from
    // 0. It is hidden from the user and is the link from a list row back to the map.
    EXPECT_EQ(list->topLevelItem(0)->text(2), "1");
    EXPECT_EQ(list->topLevelItem(3)->text(2), "4");
    EXPECT_TRUE(list->topLevelItem(0)->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(list->headerItem()->text(0), "Kind");
    EXPECT_EQ(list->headerItem()->text(1), "Description");
    for (int column = 2; column < 16; ++column)
        EXPECT_TRUE(list->isColumnHidden(column)) << column;
    EXPECT_EQ(list->columnWidth(0), 120);
    EXPECT_EQ(list->columnWidth(1), 300);

    w->LoadMap();
    EXPECT_EQ(list->topLevelItemCount(), 4) << "loading again rebuilds, it does not add";
    // Filling the list sets its check boxes, which also sends change signals. If those were
    // written back, "01" would become "1" and the empty flag "0", and the result would be "1010".
    EXPECT_EQ(flags(w), "10??") << "the program's own box changes write no flag";
}

TEST_F(FileTypeList, AnEmptyMapGivesAnEmptyListAndTheSelectorChangesNothing)
{
    // This map has no columns either, so the selector must not touch column 7 or append a row.
    app->etx_map.redim(0, 0);
    Dlg_Prefs* w = open();
    EXPECT_EQ(w->LB_Map()->topLevelItemCount(), 0);
    EXPECT_EQ(w->etx_map.lastRow(), 0);
    desktop.menuTags = {0};
    w->Interface_CM_Selector();
    EXPECT_EQ(w->etx_map.lastRow(), 0);
}

TEST_F(FileTypeList, AClickWritesTheKeyedRowOfTheWorkingCopyOnly)
{
    Dlg_Prefs* w = open();
    w->Toolbar_Prefs1()->FilesButton->trigger();
    ferrovane::prefs::ListBox* list = w->LB_Map();
    // Another order than the map's: every write still goes through the row key.
    list->sortItems(0, Qt::DescendingOrder);
    // The item is looked up by its key in the hidden column. value(0) gives a null pointer if
    // there is no match, which the next line catches.
    QTreeWidgetItem* fifth = list->findItems(QStringLiteral("5"), Qt::MatchExactly, 2).value(0);
    ASSERT_NE(fifth, nullptr);
    // The sort must have moved the row away from position 4. Otherwise a write by list position
    // would also hit map row 5, and the test could not tell the two apart.
    ASSERT_NE(list->indexOfTopLevelItem(fifth), 4);
    // Scrolling comes before the rectangle is taken, since it changes where the row lies in the
    // viewport.
    list->scrollToItem(fifth);
    const QRect cell = list->visualItemRect(fifth);
    // An offset of 10 hits the check box. The later click at 200 lands in the description, because
    // the first column is 120 wide.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    EXPECT_EQ(fifth->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w->etx_map.at(5, 7), "0");
    EXPECT_EQ(app->etx_map.at(5, 7), "1") << "the application's map waits for OK";
    for (int row = 1; row <= 21; ++row) {
        if (row != 5) {
            EXPECT_EQ(w->etx_map.at(row, 7), "1") << row;
        }
    }

    // A click in the description selects the row and changes no flag.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 200, cell.center().y()));
    EXPECT_TRUE(fifth->isSelected());
    EXPECT_EQ(w->etx_map.at(5, 7), "0");
    // The handler is also called directly with column 1, which must leave the flag as it is.
    w->LB_Map_CellAction(list->indexOfTopLevelItem(fifth), 1);
    EXPECT_EQ(w->etx_map.at(5, 7), "0");

    w->Push_Ok()->click();
    EXPECT_EQ(app->etx_map.at(5, 7), "0");
    // The saved line begins with its key and a tab, so section 0 is the key and section 7 is the
    // map's column 7. Entry 4 of the zero-based list is row 5.
    EXPECT_EQ(savedLines("/Etx_Map_entry=").at(4).section(u'\t', 7, 7), "0");
}

TEST_F(FileTypeList, CancelAfterClicksLeavesTheMapAsAtOpening)
{
    Dlg_Prefs* w = open();
    // Unlike the changes made while loading, a box changed after opening does write its flag. The
    // list is unsorted here, so item 2 is map row 3.
    w->LB_Map()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(w->etx_map.at(3, 7), "0");
    w->Push_Cancel()->click();
    flushDeletes();
    EXPECT_EQ(app->etx_map.at(3, 7), "1");
    EXPECT_EQ(open()->LB_Map()->topLevelItem(2)->checkState(0), Qt::Checked);
}

TEST_F(FileTypeList, TheSelectorSetsWholeClasses)
{
    // The starting flags read "0001101". "Image/PNG" shows that the class is matched without
    // regard to case, and "text" that a type without a slash still belongs to its class.
    const auto map = {std::pair{"image/gif", "0"}, {"Image/PNG", "0"}, {"video/mpeg", "0"},
                      {"audio/mpeg", "1"},         {"text/html", "1"}, {"text", "0"},
                      {"application/pdf", "1"}};
    // Without the Command key a class is switched on and the other rows off. With it the other
    // rows keep their flags: tag 2 turns "0001101" into "1101101". Tags 0 and 1 set the whole map
    // either way.
    const struct {
        int tag;
        bool command;
        const char* expected;
    } cases[] = {
        {0, false, "1111111"}, {1, true, "0000000"},  {2, false, "1100000"}, {3, false, "0010000"},
        {4, false, "0001000"}, {5, false, "0000110"}, {6, false, "0000001"}, {2, true, "1101101"},
        {3, true, "0011101"},  {0, true, "1111111"},
    };
    for (const auto& c : cases) {
        setMap(map);
        Dlg_Prefs* w = open();
        desktop.menuTags = {c.tag};
        desktop.commandKey = c.command;
        w->Interface_CM_Selector();
        EXPECT_EQ(flags(w), c.expected) << "tag " << c.tag << (c.command ? " with Ctrl" : "");
        EXPECT_EQ(boxes(w), c.expected) << "tag " << c.tag;
        // Row 4 starts as "1" and several cases clear it in the working copy, so a write that
        // reached the application's map would show here.
        EXPECT_EQ(app->etx_map.at(4, 7), "1") << "the application's map waits for OK";
        w->Push_Cancel()->click();
        flushDeletes();
    }
    // The separators take no tag. Pictures is the fourth entry of the menu, yet its tag is 2.
    EXPECT_EQ(desktop.menus.first(),
              (QStringList{"All", "None", "-", "Pictures (GIF,JPG,...)", "Movies (MOV, MPG,...)",
                           "Sounds (MP3, MID, WAV...)", "-", "HTML (HTML,HTM,TXT...)",
                           "Documents (PDF,DOC,SIT,ZIP...)"}));
}

TEST_F(FileTypeList, OnTheFactoryRowsPicturesTurnsEverythingOffAndHtmlEverythingOn)
{
    Dlg_Prefs* w = open();
    // Each call of the selector takes one tag. The results mean that no factory row is in the
    // class of tag 2 and that all 21 are in the class of tag 5.
    desktop.menuTags = {2, 5};
    w->Interface_CM_Selector();
    EXPECT_EQ(boxes(w), QString(21, u'0'));
    w->Interface_CM_Selector();
    EXPECT_EQ(boxes(w), QString(21, u'1'));
}

TEST_F(FileTypeList, DismissingTheSelectorChangesNothing)
{
    setMap({{"image/gif", "01"}, {"text/html", "0"}});
    Dlg_Prefs* w = open();
    desktop.menuTags = {-1};
    w->Interface_CM_Selector();
    EXPECT_EQ(flags(w), "?0");
    // A refresh would compare with the exact text "1" and clear the first box, giving "00". The
    // "10" from loading shows that none took place.
    EXPECT_EQ(boxes(w), "10") << "the list is not refreshed either";
}

TEST_F(FileTypeList, TheRefreshTakesOnlyTheText1AsOn)
{
    setMap({{"image/gif", "01"}, {"video/mpeg", "0"}});
    Dlg_Prefs* w = open();
    EXPECT_EQ(boxes(w), "10");
    // Tag 3 with the Command key switches on the video row and keeps the picture row. The refresh
    // afterwards reads flags more strictly than loading does, so "01" was shown as on before and
    // is shown as off now.
    desktop.menuTags = {3};
    desktop.commandKey = true;
    w->Interface_CM_Selector();
    EXPECT_EQ(w->etx_map.at(1, 7), "01") << "the row of another class is left as it was";
    EXPECT_EQ(boxes(w), "01") << "but its box now shows off";
}

TEST_F(FileTypeList, TheSelectorButtonOpensTheSelectorAndLetsThePressGoOn)
{
    Dlg_Prefs* w = open();
    desktop.menuTags = {1};
    // The handler returns false so that the press carries on to the button. The selector has
    // already run by then: tag 1 has cleared the 21 factory rows.
    EXPECT_FALSE(w->BevelButton1_MouseDown(4, 4));
    EXPECT_EQ(flags(w), QString(21, u'0'));
    EXPECT_EQ(w->BevelButton1()->text(), "Select");
    EXPECT_EQ(w->BevelButton1()->focusPolicy(), Qt::NoFocus);
}

TEST_F(FileTypeList, RowsArePaintedInStripesWithTheSelectionBlue)
{
    Dlg_Prefs* w = open();
    w->LB_Map()->setSelectedRow(2);
    const auto background = [&](int row, int column) {
        QImage image(4, 4, QImage::Format_RGB32);
        // The black ground makes a cell that was not painted stand out, since black is none of the
        // expected colours. The painter has to end before the pixel is read.
        image.fill(Qt::black);
        QPainter g(&image);
        EXPECT_TRUE(w->LB_Map_PaintCellBackground(g, QRect(0, 0, 4, 4), row, column));
        g.end();
        return image.pixelColor(1, 1);
    };
    EXPECT_EQ(background(0, 0), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_EQ(background(1, 1), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(background(2, 1), QColor(0x2E, 0x8A, 0xF7));
    // Stripes go by the row number alone, even rows grey and odd rows white, so they carry on
    // below the 21 rows of the list.
    EXPECT_EQ(background(40, 0), QColor(0xF5, 0xF5, 0xF5)) << "rows past the last one";
    // Green is neither of the two expected colours, so the checks prove that the handler set one.
    // It changes the style and returns false, while the background handler paints for itself and
    // returns true.
    ferrovane::prefs::CellTextStyle style{Qt::green, false};
    EXPECT_FALSE(w->LB_Map_PaintCellText(style, 2, 0));
    EXPECT_EQ(style.colour, QColor(Qt::white));
    EXPECT_FALSE(w->LB_Map_PaintCellText(style, 3, 1));
    EXPECT_EQ(style.colour, QColor(Qt::black));
}
