/*
 * Pins down how a crawl window looks and what it holds, from opening to closing. The layout tests
 * resize the content, read rectangles in content coordinates and compare them with a table or with
 * each other. The later tests move the crawl state, open several windows and close them, and
 * follow the values that pass between a window's session and the preferences in app. A preference
 * meant for a window has to be set before open(), because the window takes its settings snapshot
 * as it becomes active.
 */
#include <cmath>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "ChoiceChecks.h"
#include "CrawlWindowFixture.h"
#include "app/Pictures.h"
#include "engine/HTTP_InterfaceHandler.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::CrawlState;

namespace {

class Form : public ferrovane::testing::CrawlWindowFixture {};

// Where each control stands at the design width 640 and at the minimum width 600, in content
// coordinates (height 437).
struct Place {
    // Must equal the control's object name, since the test finds the control by it.
    const char* name;
    QRect at640;
    QRect at600;
};

// Comparing the two columns shows the anchoring. A control held to the right edge moves by the 40
// points lost (ProgressBar1, 523 to 483), one held to both edges narrows by 40 (CB_URL, 452 to
// 412), and one held to the left stays as it is. LB_Queue starts at -1 and is 2 wider than the
// content, so it reaches one point past each side.
const Place kPlaces[] = {
    {"ProgressBar1", {523, 4, 110, 10}, {483, 4, 110, 10}},
    {"StaticCurrentRate", {354, 423, 45, 12}, {354, 423, 45, 12}},
    {"ST_ConnectionStatus", {31, 2, 488, 16}, {31, 2, 448, 16}},
    {"StaticText8", {0, 423, 50, 12}, {0, 423, 50, 12}},
    {"ST_GeneralStatus", {47, 220, 546, 16}, {47, 220, 506, 16}},
    {"Canvas1", {27, 220, 20, 16}, {27, 220, 20, 16}},
    {"ED_Errors", {506, 423, 20, 12}, {506, 423, 20, 12}},
    {"LB_Queue", {-1, 244, 642, 179}, {-1, 244, 602, 179}},
    {"StaticText2", {3, 36, 47, 20}, {3, 36, 47, 20}},
    {"DisclosureTriangle1", {6, 218, 20, 20}, {6, 218, 20, 20}},
    {"CV_ConnectionStatus", {6, 5, 22, 11}, {6, 5, 22, 11}},
    {"ST_DownloadCount", {534, 220, 100, 16}, {494, 220, 100, 16}},
    {"CB_URL", {53, 35, 452, 22}, {53, 35, 412, 22}},
    {"Canvas2", {512, 40, 12, 14}, {472, 40, 12, 14}},
    {"Canvas3", {523, 39, 16, 16}, {483, 39, 16, 16}},
    {"StaticText10", {542, 36, 99, 20}, {502, 36, 99, 20}},
    {"StaticText7", {53, 67, 363, 20}, {53, 67, 363, 20}},
    {"RB_Bad", {53, 127, 22, 20}, {53, 127, 22, 20}},
    {"Canvas9", {76, 168, 16, 16}, {76, 168, 16, 16}},
    {"ST_GoodMails", {94, 108, 86, 20}, {94, 108, 86, 20}},
    {"Push_Start", {1256, 136, 92, 20}, {1216, 136, 92, 20}},
    {"CV_Secure", {640, 3, 16, 16}, {600, 3, 16, 16}},
};

} // namespace

TEST_F(Form, ControlsKeepTheirPlacesAndAnchorsAtTwoWidths)
{
    Dlg_Dumper* w = open();
    for (const QSize content : {QSize(640, 437), QSize(600, 437)}) {
        setContentSize(w, content);
        // Stops the test here, because with a wrong content size each rectangle below would differ
        // for the same reason.
        ASSERT_EQ(w->centralWidget()->size(), content) << "the bars above the content are measured right";
        for (const Place& p : kPlaces) {
            const auto* c = control<QWidget>(w, p.name);
            ASSERT_NE(c, nullptr) << p.name;
            EXPECT_EQ(contentRect(w, c), content.width() == 640 ? p.at640 : p.at600)
                << p.name << " at " << content.width();
        }
        // The panel keeps its 20-point right margin; its lists stay inset 6, 14 and 6.
        const QRect panel = contentRect(w, w->PagePanel1());
        // QRect::right() is left + width - 1, so the + 1 gives the true edge: 620 at width 640 and
        // 580 at width 600.
        EXPECT_EQ(panel.right() + 1, content.width() - 20);
        const QRect list = contentRect(w, w->LB_AddrList());
        // The width loses 6 on each side, hence 12; the height of 123 is the same at both widths.
        EXPECT_EQ(list, QRect(panel.left() + 6, panel.top() + 14, panel.width() - 12, 123));
        // The hidden button and the padlock never show.
        for (const char* outside : {"Push_Start", "CV_Secure"})
            EXPECT_GE(contentRect(w, control<QWidget>(w, outside)).left(), content.width()) << outside;
        // The authentication box shows under the start box, its caption whole, right-aligned with
        // the results panel, above it and clear of the start box and the "Results" heading.
        const QRect auth = contentRect(w, w->CK_Auth());
        EXPECT_EQ(auth.right() + 1, panel.right() + 1);
        EXPECT_EQ(auth.top(), 59);
        EXPECT_GE(auth.width(), w->CK_Auth()->sizeHint().width());
        EXPECT_GT(auth.top(), contentRect(w, w->CB_URL()).bottom());
        // StaticText7 is 363 wide, from 53 to 416, whatever its text needs. The size hint gives
        // the room the word itself takes, so the box is kept clear of the heading's text and not
        // of the label's empty rest.
        EXPECT_GT(auth.left(),
                  contentRect(w, w->StaticText7()).left() + w->StaticText7()->sizeHint().width());
        EXPECT_TRUE(w->CK_Auth()->isVisible());
    }
}

TEST_F(Form, TheUserCannotMakeTheWindowSmallerThanTheMinimum)
{
    Dlg_Dumper* w = open();
    // Both dimensions are below the minimum of an unfolded window, so both must be raised, not
    // just one.
    setContentSize(w, QSize(300, 300));
    EXPECT_EQ(w->contentSize(), QSize(600, 437));
}

TEST_F(Form, TheStartingLook)
{
    Dlg_Dumper* w = open();
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"ST_ConnectionStatus", "Idle..."},
        {"ST_GeneralStatus", "Push disclosure triangle to show up detailed file processing data."},
        {"ST_DownloadCount", "-/-"},
        {"ST_GoodMails", "0"},
        {"ST_BadMails", "0"},
        {"ST_Duplicates", "0"},
        {"StaticText2", "URL:"},
        {"StaticText10", "Web Site"},
        {"StaticText7", "Results"},
        {"StaticText21", "Valid Addresses"},
        {"StaticText41", "Bad Addresses"},
        {"StaticText11", "Duplicates"},
        {"StaticText8", "Time:"},
        {"StaticText9", "Seconds"},
        {"StaticText4", "Rate:"},
        {"StaticText6", "KB/s"},
        {"StaticText1", "Current:"},
        {"StaticText5", "Bytes"},
        {"StaticText3", "Retries:"},
        {"ED_Errors", "0"},
    };
    // Each name in the table must belong to a QLabel, as the lookup's result is used directly.
    for (const auto& t : texts)
        EXPECT_EQ(control<QLabel>(w, t.name)->text(), t.text) << t.name;

    EXPECT_EQ(w->title(), QStringLiteral("untitled"));
    EXPECT_TRUE(w->RB_Valid()->isChecked());
    EXPECT_FALSE(w->RB_Bad()->isChecked());
    EXPECT_EQ(w->PagePanel1()->currentIndex(), 0);
    EXPECT_EQ(w->PagePanel1()->count(), 3);
    EXPECT_TRUE(w->ProgressBar1()->isHidden());
    EXPECT_EQ(w->ProgressBar1()->maximum(), 100);
    EXPECT_TRUE(w->Push_Start()->isHidden());
    EXPECT_EQ(w->Push_Start()->text(), QStringLiteral("Start"));
    EXPECT_TRUE(w->Push_Start()->isDefault());
    EXPECT_FALSE(w->CK_Auth()->isChecked());
    EXPECT_TRUE(w->DisclosureTriangle1()->isChecked());
    EXPECT_EQ(w->CB_URL()->currentText(), QString());
    EXPECT_EQ(w->CB_URL()->count(), 0);

    // Fonts in pixels, colours fixed, alignment.
    EXPECT_EQ(w->StaticText2()->font().pixelSize(), 13);
    EXPECT_EQ(w->ST_GeneralStatus()->font().pixelSize(), 11);
    EXPECT_EQ(w->StaticTiempo()->font().pixelSize(), 10);
    EXPECT_TRUE(w->StaticText21()->font().bold());
    EXPECT_TRUE(w->StaticText7()->font().bold());
    EXPECT_FALSE(w->ST_GoodMails()->font().bold());
    // WindowText is the palette role a QLabel draws its text with.
    EXPECT_EQ(w->ED_Errors()->palette().color(QPalette::WindowText), QColor(0xC8, 0x34, 0x00));
    EXPECT_EQ(w->ST_GoodMails()->palette().color(QPalette::WindowText), QColor(0x3F, 0x3F, 0x3F));
    EXPECT_EQ(w->ST_ConnectionStatus()->palette().color(QPalette::WindowText), QColor(0x4C, 0x4C, 0x4C));
    EXPECT_TRUE(w->StaticText2()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(w->ST_DownloadCount()->alignment() & Qt::AlignRight);
    EXPECT_FALSE(w->StaticText9()->alignment() & Qt::AlignRight);
    // Plain text keeps a label from reading markup: a text with tags in it would show them as
    // typed.
    EXPECT_EQ(w->StaticText2()->textFormat(), Qt::PlainText);

    // The canvases' pictures.
    EXPECT_EQ(w->CV_ConnectionStatus()->backdrop().cacheKey(), IconUnplugged().cacheKey());
    EXPECT_EQ(w->Canvas7()->backdrop().cacheKey(), Icon_OK_Thick().cacheKey());
    EXPECT_EQ(w->Canvas8()->backdrop().cacheKey(), Icon_KO_Thick().cacheKey());
    EXPECT_EQ(w->Canvas9()->backdrop().cacheKey(), Icon_Cards().cacheKey());
    EXPECT_EQ(w->Canvas2()->backdrop().cacheKey(), Icon_DoubleArrow().cacheKey());
    EXPECT_EQ(w->Canvas3()->backdrop().cacheKey(), Icon_Menu_Server().cacheKey());
    EXPECT_EQ(w->Canvas1()->backdrop().cacheKey(), IconNote().cacheKey());
    EXPECT_TRUE(w->CV_Secure()->backdrop().isNull());

    // The queue list: four visible columns, uniform rows of 20.
    QTreeView* queue = w->LB_Queue();
    EXPECT_EQ(queue->model()->columnCount(), 16);
    // Number and header are joined so that a column that is shown wrongly, moved or renamed fails
    // the one comparison. Columns 1 and 5 to 15 have to be hidden.
    QStringList shown;
    for (int c = 0; c < 16; ++c)
        if (!queue->isColumnHidden(c))
            shown << QString::number(c) + u'=' + queue->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"0=Status", "2=URL", "3=Type", "4=Results"}));
    EXPECT_EQ(queue->columnWidth(0), 50);
    EXPECT_EQ(queue->columnWidth(3), 90);
    EXPECT_EQ(queue->columnWidth(4), 90);
    EXPECT_EQ(queue->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(Form, TheToolbarsItemsInOrder)
{
    Dlg_Dumper* w = open();
    QStringList items;
    for (QAction* a : w->ToolbarMain()->actions())
        items << a->objectName() + u'|' + a->text() + u'|' + (a->isEnabled() ? u'+' : u'-')
                     + (a->icon().isNull() ? u' ' : u'I');
    // Pause, Stop and Export start disabled in a new window.
    EXPECT_EQ(items,
              QStringList({"DumpButton|Start|+I", "PauseButton|Pause|-I", "StopButton|Stop|-I",
                           "Separator1|Untitled|+ ", "ListsButton|Lists|+I", "Separator2|Untitled|+ ",
                           "ResetButton|Reset|+I", "ExportButton|Export|-I", "FlexibleSpace|Untitled|+ ",
                           "HelpButton|Help|+I", "PreferencesButton|Preferences|+I"}));
    // The strings above can't tell a separator from an ordinary item without an icon, so this is
    // asked separately.
    EXPECT_TRUE(w->ToolbarMain()->Separator1->isSeparator());
}

TEST_F(Form, TheResultCaptionsTakeTheWidestBoldWidthPlusTen)
{
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 437));
    qint64 widest = 0;
    for (const QLabel* caption : {w->StaticText21(), w->StaticText41(), w->StaticText11()}) {
        EXPECT_TRUE(caption->font().bold());
        // Rounded up so that a fraction of a point isn't cut off the text: an advance of 96.2
        // counts as 97.
        widest = std::max(
            widest, qint64(std::ceil(QFontMetricsF(caption->font()).horizontalAdvance(caption->text()))));
    }
    for (const QLabel* caption : {w->StaticText21(), w->StaticText41(), w->StaticText11()})
        EXPECT_EQ(caption->width(), widest + 10) << caption->objectName().toStdString();
    // The panel starts after the captions but keeps its right edge, so wider captions make it
    // narrower. With a widest text of 100 the captions are 110 wide and the panel runs from 208 to
    // 620.
    EXPECT_EQ(w->PagePanel1()->x(), 93 + widest + 10 + 5);
    EXPECT_EQ(w->PagePanel1()->x() + w->PagePanel1()->width(), 620);
}

// The caption or picture beside a result choice selects it and shows its page; every radio
// button and check box has a name for assistive technologies.
TEST_F(Form, TheResultChoicesAreTakenByTheirCaptionsAndNamed)
{
    Dlg_Dumper* w = open();
    w->show();
    using ferrovane::testing::Choice;
    EXPECT_EQ(
        ferrovane::testing::choicesNotTakenByTheirLabels(w, {Choice{"RB_Valid", "StaticText21", "Canvas7"},
                                                             Choice{"RB_Bad", "StaticText41", "Canvas8"},
                                                             Choice{"RB_Dup", "StaticText11", "Canvas9"}}),
        QStringList());
    // The point is given because the click would otherwise go to the caption's centre; this one
    // tests its left end. The caption belongs to the second choice, so page 1 must show.
    QTest::mouseClick(w->StaticText41(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(w->PagePanel1()->currentIndex(), 1);
    EXPECT_EQ(ferrovane::testing::unnamedChoices(w), QStringList());
    EXPECT_EQ(w->RB_Dup()->accessibleName(), QStringLiteral("Duplicates"));
}

TEST_F(Form, TheCrawlStateShowsInTheHiddenButtonsCaption)
{
    Dlg_Dumper* w = open();
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    // Idle comes last because a new window is already Idle: only after the other states does
    // "Start" prove that the caption is set back.
    const struct {
        CrawlState state;
        QString caption;
    } cases[] = {
        {CrawlState::Running, "Cancel"},
        {CrawlState::Paused, "Resume"},
        {CrawlState::Cancelling, "Cancelling..."},
        {CrawlState::Idle, "Start"},
    };
    for (const auto& c : cases) {
        w->setCrawlState(c.state);
        EXPECT_EQ(w->Push_Start()->text(), c.caption);
        EXPECT_EQ(w->crawlState(), c.state) << c.caption.toStdString();
    }
}

TEST_F(Form, ANewWindowHoldsTheInitialState)
{
    Dlg_Dumper* w = open();
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    EXPECT_FALSE(w->session().isCancelled());
    // The pool has a slot 0 from the beginning, but no connection in it.
    EXPECT_EQ(w->session().pool().upperBound(), 0);
    EXPECT_EQ(w->session().pool().at(0), nullptr);
    EXPECT_EQ(w->FullHeight, 437);
    EXPECT_EQ(w->session().settings().Prefs_ExtractLinks, app->Prefs_ExtractLinks);
    EXPECT_EQ(w->CB_URL()->count(), 0) << "no history, no lists: no rows";
    // Added after the first window opened, so the second one has to pick it up while opening. One
    // address makes three rows, with the address first and "Clear Menu" last.
    app->Url_History.append(QStringLiteral("http://a.example/"));
    Dlg_Dumper* second = open();
    ASSERT_EQ(second->CB_URL()->count(), 3) << "the box is filled from the history";
    EXPECT_EQ(second->CB_URL()->itemText(0), QStringLiteral("http://a.example/"));
    EXPECT_EQ(second->CB_URL()->itemText(2), QStringLiteral("Clear Menu"));
}

TEST_F(Form, WindowCountersAndClosingStoreTheBoundsAndTheMode)
{
    app->Prefs_ExtractLinks = 1;
    Dlg_Dumper* first = open();
    EXPECT_EQ(app->MainWindowCount, 1);
    Dlg_Dumper* second = open();
    EXPECT_EQ(app->MainWindowCount, 2);
    EXPECT_EQ(app->Window_Count, 2);
    // The windows now differ in mode, the first with 1 and the second with 0, so the stored value
    // tells which close came last.
    second->session().setExtractLinks(0);
    first->close();
    second->setGeometry(70, 80, 650, 600);
    // Lets the new geometry arrive before the close that stores it.
    QCoreApplication::processEvents();
    second->close();
    EXPECT_EQ(app->MainWindowCount, 0);
    EXPECT_EQ(app->Window_Count, 0);
    EXPECT_EQ(QRect(int(app->Prefs_Window_Left), int(app->Prefs_Window_Top), int(app->Prefs_Window_Width),
                    int(app->Prefs_Window_Height)),
              QRect(70, 80, 650, 600));
    EXPECT_EQ(app->Prefs_ExtractLinks, 0) << "the window closed last gives the mode";
    EXPECT_TRUE(app->DumperDlg.isNull());
    // Closes the circle: the stored mode 0 goes into a new window's snapshot and its caption.
    Dlg_Dumper* third = open();
    EXPECT_EQ(third->session().settings().Prefs_ExtractLinks, 0);
    EXPECT_EQ(third->StaticText10()->text(), QStringLiteral("This Page"));
}

TEST_F(Form, ClosingDuringACrawlStopsItAndLeavesNoBinding)
{
    Dlg_Dumper* w = open();
    int calls = 0;
    // Answers true and counts, so a call that still got through after the close would show in both
    // checks below.
    w->InterfaceHandler().isPaused = [&](HTTP_InterfaceHandler&) {
        ++calls;
        return true;
    };
    // Shares ownership, so the handler can still be asked once the window has closed.
    const std::shared_ptr<HTTP_InterfaceHandler> handler = w->session().interfaceHandlerPointer();
    // Sets the state directly, so the close meets a running crawl although no connection was
    // opened.
    w->setCrawlState(CrawlState::Running);
    w->close();
    EXPECT_FALSE(handler->Send_isPaused()) << "the handler no longer reaches the window";
    EXPECT_EQ(calls, 0);
    // Reads w after close(), so no events may be processed in between: a deferred delete carried
    // out there would leave w dangling.
    EXPECT_TRUE(w->session().isCancelled());
}
