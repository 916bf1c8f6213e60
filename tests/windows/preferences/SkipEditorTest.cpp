// The skip-rule editor: its buttons' states, Add, Replace and Delete, the selection loading the
// editor, the rules' painting, and rules in and out of the stored table.
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "PrefsFixture.h"
#include "QtPrinters.h"

using ferrovane::prefs::CellTextStyle;

namespace {

// Adds a way to open the window on a known rule table, and compact text forms of the list and the
// buttons, so that a whole state is compared in one expectation.
class SkipEditor : public ferrovane::testing::PrefsFixture {
protected:
    // Opens the window on the Skip page with rules of (code, pattern, flag).
    Dlg_Prefs* openWith(std::initializer_list<std::array<const char*, 3>> rules)
    {
        // Empties the table but keeps three columns, so the rows appended next are the sole rules.
        // The table counts from one, hence c + 1: the flag, rule[2], goes to column 3. All this
        // comes before open(), which loads the list from the table.
        app->Prefs_URL_Skip.redim(0, 3);
        for (const auto& rule : rules) {
            const int row = app->Prefs_URL_Skip.appendRow();
            for (int c = 0; c < 3; ++c)
                app->Prefs_URL_Skip.at(row, c + 1) = QLatin1String(rule[size_t(c)]);
        }
        Dlg_Prefs* w = open();
        w->Toolbar_Prefs1()->SkipButton->trigger();
        return w;
    }

    // Each row as "checked|caption|pattern|code", with "B" after the caption when it is bold.
    static QStringList rows(Dlg_Prefs* w)
    {
        QStringList out;
        for (int r = 0; r < w->LB_SkipList()->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = w->LB_SkipList()->topLevelItem(r);
            // Gives for example "on|containsB|one|2". The code is kept in column 15, apart from
            // the two columns with headings. Passing the five values to one arg() call replaces
            // the markers in a single pass, so a percent sign in a pattern is not taken for a
            // marker.
            out << QStringLiteral("%1|%2%3|%4|%5")
                       .arg(item->checkState(0) == Qt::Checked ? "on" : "off", item->text(0),
                            item->font(0).bold() ? "B" : "", item->text(1), item->text(15));
        }
        return out;
    }

    // "Add Replace Delete" with a dash for each disabled button.
    static QString buttons(Dlg_Prefs* w)
    {
        return QStringLiteral("%1 %2 %3")
            .arg(w->Push_SkipAdd()->isEnabled() ? "Add" : "-",
                 w->Push_SkipEdit()->isEnabled() ? "Replace" : "-",
                 w->Push_SkipRemove()->isEnabled() ? "Delete" : "-");
    }

    static QColor backgroundOf(Dlg_Prefs* w, int row)
    {
        // The black fill differs from the background colours these tests expect, so a cell left
        // unpainted is noticed. The painter has to be ended before the image is read.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter g(&image);
        EXPECT_TRUE(w->LB_SkipList_PaintCellBackground(g, QRect(0, 0, 4, 4), row, 0));
        g.end();
        return image.pixelColor(2, 2);
    }
};

} // namespace

TEST_F(SkipEditor, StoredRulesLoadInOrderWithTheirCaptionsCodesAndFlags)
{
    // The rows cover odd stored data. A flag of "1.0" counts as on, while an empty text and "yes"
    // count as off. Code 7 has no condition, so its caption is empty, but the rule is kept.
    Dlg_Prefs* w = openWith({{"0", "http://ads.example/", "1"},
                             {"3", "shop", "0"},
                             {"7", "odd", "1.0"},
                             {"5", "x", ""},
                             {"1", ".pdf", "yes"}});
    EXPECT_EQ(rows(w), (QStringList{"on|starts withB|http://ads.example/|0", "off|doesn't containB|shop|3",
                                    "on|B|odd|7", "off|is not equal toB|x|5", "off|ends withB|.pdf|1"}));
    EXPECT_EQ(w->LB_SkipList()->headerItem()->text(0), "Condition");
    EXPECT_EQ(w->LB_SkipList()->headerItem()->text(1), "URL");
    EXPECT_EQ(buttons(w), "- - -");
    EXPECT_EQ(w->Popup_SkipCondition()->currentText(), "starts with");

    // Saving normalises the flags, so "1.0" comes out as 1 and "yes" as 0, while the unknown code
    // 7 is written back unchanged.
    w->Push_Ok()->click();
    EXPECT_EQ(savedLines("/URLSkip="),
              (QStringList{"/URLSkip=\t0\thttp://ads.example/\t1", "/URLSkip=\t3\tshop\t0",
                           "/URLSkip=\t7\todd\t1", "/URLSkip=\t5\tx\t0", "/URLSkip=\t1\t.pdf\t0"}));
}

TEST_F(SkipEditor, TheButtonsFollowTheSelectionAndWhetherThePatternIsBlank)
{
    Dlg_Prefs* w = openWith({{"2", "one", "1"}});
    // Add depends on the pattern, Delete on the selection and Replace on both. A pattern of spaces
    // or tabs counts as blank. The last case repeats the third after a selection, to check that
    // Replace and Delete go off again.
    const struct {
        int selected;
        const char* pattern;
        const char* expected;
    } cases[] = {{-1, "", "- - -"},     {-1, "   ", "- - -"},      {-1, "ads", "Add - -"},
                 {0, "", "- - Delete"}, {0, " \t ", "- - Delete"}, {0, "ads", "Add Replace Delete"},
                 {-1, "ads", "Add - -"}};
    for (const auto& c : cases) {
        // Selecting comes first because it loads the rule's pattern into ED_SkipURL; in the other
        // order it would overwrite the text under test.
        w->LB_SkipList()->setSelectedRow(c.selected);
        w->ED_SkipURL()->setText(QLatin1String(c.pattern));
        EXPECT_EQ(buttons(w), c.expected) << c.selected << " '" << c.pattern << "'";
    }
}

TEST_F(SkipEditor, SelectingARuleLoadsItIntoTheEditorAndClearingEmptiesIt)
{
    Dlg_Prefs* w = openWith({{"2", "one", "1"}, {"4", "two", "0"}, {"9", "nine", "1"}});
    w->Popup_SkipCondition()->setCurrentIndex(5);
    w->ED_SkipURL()->setText(QStringLiteral("typed"));
    // A known code doubles as the index of its condition: code 4 shows the fifth entry, "is equal
    // to". The pattern arrives selected and focused, so typing replaces it.
    w->LB_SkipList()->setSelectedRow(1);
    EXPECT_EQ(w->Popup_SkipCondition()->currentText(), "is equal to");
    EXPECT_EQ(w->ED_SkipURL()->text(), "two");
    EXPECT_EQ(w->ED_SkipURL()->selectedText(), "two");
    EXPECT_EQ(w->focusWidget(), w->ED_SkipURL());
    EXPECT_EQ(buttons(w), "Add Replace Delete");

    w->LB_SkipList()->setSelectedRow(2);
    EXPECT_EQ(w->Popup_SkipCondition()->currentIndex(), 0)
        << "a code no condition stands for shows the first";
    EXPECT_EQ(w->ED_SkipURL()->text(), "nine");

    w->LB_SkipList()->setSelectedRow(-1);
    EXPECT_EQ(w->ED_SkipURL()->text(), "");
    EXPECT_EQ(w->Popup_SkipCondition()->currentIndex(), 0);
    EXPECT_EQ(buttons(w), "- - -");
}

TEST_F(SkipEditor, AddAppendsAnEnabledTrimmedRuleAndSelectsIt)
{
    Dlg_Prefs* w = openWith({{"2", "one", "1"}, {"0", "two", "0"}});
    // The selection loads "contains" and "one" into the editor. Both are then changed, to show
    // that Add makes a new row and leaves row 0 alone.
    w->LB_SkipList()->setSelectedRow(0);
    w->Popup_SkipCondition()->setCurrentIndex(1);
    w->ED_SkipURL()->setText(QStringLiteral("  two words  "));
    w->Push_SkipAdd()->click();
    w->ED_SkipURL()->setText(QStringLiteral("two words"));
    w->Popup_SkipCondition()->setCurrentIndex(1);
    w->Push_SkipAdd()->click();

    EXPECT_EQ(rows(w), (QStringList{"on|containsB|one|2", "off|starts withB|two|0",
                                    "on|ends withB|two words|1", "on|ends withB|two words|1"}))
        << "the selected rule is unchanged and a duplicate is added all the same";
    // There are four rows now, so the newest has index 3. Unlike setSelectedRow(), Add does not
    // leave the selected rule in the editor: the field is empty for the next pattern, which is why
    // Add and Replace are off.
    EXPECT_EQ(w->LB_SkipList()->selectedRow(), 3);
    EXPECT_EQ(w->Popup_SkipCondition()->currentText(), "starts with");
    EXPECT_EQ(w->ED_SkipURL()->text(), "");
    EXPECT_EQ(w->focusWidget(), w->ED_SkipURL());
    EXPECT_EQ(buttons(w), "- - Delete");
}

TEST_F(SkipEditor, ReplaceChangesTheSelectedRuleButNotItsBoxOrSelection)
{
    Dlg_Prefs* w = openWith({{"2", "one", "1"}, {"0", "two", "0"}, {"1", "three", "1"}});
    // Row 1 is switched off, which shows that Replace keeps the box: code 0 becomes 3 and the
    // pattern "second", but the flag stays off.
    w->LB_SkipList()->setSelectedRow(1);
    w->Popup_SkipCondition()->setCurrentIndex(3);
    w->ED_SkipURL()->setText(QStringLiteral(" second "));
    w->Push_SkipEdit()->click();
    EXPECT_EQ(rows(w),
              (QStringList{"on|containsB|one|2", "off|doesn't containB|second|3", "on|ends withB|three|1"}));
    EXPECT_EQ(w->LB_SkipList()->selectedRow(), 1);
    EXPECT_EQ(w->ED_SkipURL()->text(), "");
    EXPECT_EQ(buttons(w), "- - Delete");

    // Only another condition, with the loaded pattern unchanged.
    w->LB_SkipList()->setSelectedRow(2);
    w->Popup_SkipCondition()->setCurrentIndex(4);
    w->Push_SkipEdit()->click();
    EXPECT_EQ(rows(w).at(2), "on|is equal toB|three|4");

    w->LB_SkipList()->setSelectedRow(-1);
    // The handler is called directly, as click() on a disabled button does nothing and would not
    // reach it.
    w->Push_SkipEdit_Pressed();
    EXPECT_EQ(rows(w).size(), 3) << "Replace without a selection does nothing";
}

TEST_F(SkipEditor, DeleteRemovesTheSelectedRuleAndSelectsNothing)
{
    Dlg_Prefs* w = openWith({{"2", "one", "1"}, {"0", "two", "0"}, {"1", "three", "1"}});
    // The middle rule goes, so there is a neighbour on either side; neither may take over the
    // selection or the current item.
    w->LB_SkipList()->setSelectedRow(1);
    w->Push_SkipRemove()->click();
    EXPECT_EQ(rows(w), (QStringList{"on|containsB|one|2", "on|ends withB|three|1"}));
    EXPECT_EQ(w->LB_SkipList()->selectedRow(), -1);
    EXPECT_EQ(w->LB_SkipList()->currentItem(), nullptr);
    EXPECT_EQ(w->ED_SkipURL()->text(), "");
    EXPECT_EQ(buttons(w), "- - -");

    w->Push_SkipRemove_Pressed();
    EXPECT_EQ(rows(w).size(), 2) << "Delete without a selection does nothing";

    w->LB_SkipList()->setSelectedRow(0);
    w->Push_SkipRemove()->click();
    w->LB_SkipList()->setSelectedRow(0);
    w->Push_SkipRemove()->click();
    EXPECT_TRUE(rows(w).isEmpty());
    EXPECT_EQ(buttons(w), "- - -");
    w->Push_Ok()->click();
    // With the rules gone the stored table has no rows but keeps its three columns.
    EXPECT_EQ(app->Prefs_URL_Skip.lastRow(), 0);
    EXPECT_EQ(app->Prefs_URL_Skip.lastColumn(), 3);
    EXPECT_TRUE(savedLines("/URLSkip=").isEmpty());
}

TEST_F(SkipEditor, TheUsersBoxClicksAreStoredOnOkOnly)
{
    Dlg_Prefs* w = openWith({{"2", "one", "1"}, {"0", "two", "0"}});
    QTreeWidgetItem* first = w->LB_SkipList()->topLevelItem(0);
    // visualItemRect() answers in viewport coordinates, so the click below goes to the viewport
    // and not to the list itself.
    const QRect cell = w->LB_SkipList()->visualItemRect(first);
    // A click on the box at the left of the first cell.
    QTest::mouseClick(w->LB_SkipList()->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 10, cell.center().y()));
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    w->LB_SkipList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(app->Prefs_URL_Skip.at(1, 3), "1") << "nothing stored before OK";
    w->Push_Ok()->click();
    EXPECT_EQ(savedLines("/URLSkip="), (QStringList{"/URLSkip=\t2\tone\t0", "/URLSkip=\t0\ttwo\t1"}));
}

TEST_F(SkipEditor, PatternsArePaintedByScheme)
{
    Dlg_Prefs* w = openWith({{"0", "HTTP://Upper.example/", "1"},
                             {"0", "https://secure.example/", "1"},
                             {"2", "logout", "1"},
                             {"0", " http://late.example/", "1"}});
    const QColor address(0x00, 0x3D, 0xB8);
    const QColor other(0xC8, 0x34, 0x00);
    const struct {
        int row;
        QColor colour;
        bool underline;
    } cases[] = {{0, address, true}, {1, other, false}, {2, other, false}, {3, other, false}};
    for (const auto& c : cases) {
        // The style starts green and with the opposite underline, so the call has to set both
        // fields and cannot pass by chance.
        CellTextStyle style{Qt::green, !c.underline};
        EXPECT_FALSE(w->LB_SkipList_PaintCellText(style, c.row, 1));
        EXPECT_EQ(style.colour, c.colour) << c.row;
        EXPECT_EQ(style.underline, c.underline) << c.row;
    }
    w->LB_SkipList()->setSelectedRow(0);
    CellTextStyle caption{Qt::green, false};
    w->LB_SkipList_PaintCellText(caption, 0, 0);
    EXPECT_EQ(caption.colour, QColor(Qt::white)) << "the selected row's caption";
    w->LB_SkipList_PaintCellText(caption, 1, 0);
    EXPECT_EQ(caption.colour, QColor(Qt::black));
    CellTextStyle selectedPattern{Qt::green, false};
    w->LB_SkipList_PaintCellText(selectedPattern, 0, 1);
    EXPECT_EQ(selectedPattern.colour, address) << "the pattern keeps its colour when selected";
    // Four rules end at row 3, so row 9 has none, and the call has to fall back to black.
    CellTextStyle pastTheEnd{Qt::green, false};
    EXPECT_FALSE(w->LB_SkipList_PaintCellText(pastTheEnd, 9, 1));
    EXPECT_EQ(pastTheEnd.colour, QColor(Qt::black));

    // The selection colour wins over the stripes. Otherwise odd rows are white and even rows light
    // grey, and row 7 shows the stripes going on past the last rule.
    EXPECT_EQ(backgroundOf(w, 0), QColor(0x2E, 0x8A, 0xF7));
    EXPECT_EQ(backgroundOf(w, 1), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(backgroundOf(w, 2), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_EQ(backgroundOf(w, 7), QColor(0xFF, 0xFF, 0xFF));
}

TEST_F(SkipEditor, TheStripesRunOnBelowTheLastRule)
{
    Dlg_Prefs* w = openWith({{"0", "one", "1"}});
    ferrovane::prefs::ListBox* list = w->LB_SkipList();
    list->setSelectedRow(0);
    const QImage image = list->viewport()->grab().toImage();
    const QRect first = list->visualItemRect(list->topLevelItem(0));
    const int x = first.left() + 60;
    EXPECT_EQ(image.pixelColor(x, first.top() + 2), QColor(0x2E, 0x8A, 0xF7));
    // QRect::bottom() is the last line inside the rectangle, so with a height of 20 row 1 begins
    // at bottom() + 1 and row 2 at bottom() + 21; the extra 2 steps inside the row. The final
    // expectation guards the height these offsets are built on.
    EXPECT_EQ(image.pixelColor(x, first.bottom() + 1 + 2), QColor(0xFF, 0xFF, 0xFF))
        << "row 1, past the rules";
    EXPECT_EQ(image.pixelColor(x, first.bottom() + 21 + 2), QColor(0xF5, 0xF5, 0xF5)) << "row 2";
    EXPECT_EQ(first.height(), 20);
}

TEST_F(SkipEditor, TabGoesFromTheListToThePatternAndThenToTheCondition)
{
    Dlg_Prefs* w = openWith({{"0", "one", "1"}});
    // The condition column keeps its width and the URL column takes what remains, while the first
    // column of the file-type list can be dragged by the user.
    EXPECT_EQ(w->LB_SkipList()->header()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(w->LB_SkipList()->header()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(w->LB_Map()->header()->sectionResizeMode(0), QHeaderView::Interactive);
    w->LB_SkipList()->setFocus();
    QTest::keyClick(w->LB_SkipList(), Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), w->ED_SkipURL());
    QTest::keyClick(w->ED_SkipURL(), Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), w->Popup_SkipCondition());
}
