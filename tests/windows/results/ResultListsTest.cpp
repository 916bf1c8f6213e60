#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QHeaderView>
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "app/Pictures.h"
#include "windows/results/AddressListView.h"
#include "windows/results/ResultLists.h"

using namespace ferrovane;
using namespace ferrovane::results;

namespace {

using ResultLists = ferrovane::testing::ExportFixture;

AddressRow row(int i)
{
    return {QStringLiteral("a%1@example.com").arg(i), QStringLiteral("http://e/%1").arg(i),
            QStringLiteral("Title %1").arg(i)};
}

TEST_F(ResultLists, ModelShowsTwoColumnsWithTheListsPictureAndKeepsTheTitle)
{
    AddressListModel model(ResultList::Bad);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.append(row(0)), 0);
    EXPECT_EQ(model.append(row(1)), 1);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("E-mail Address"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("URL"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("a1@example.com"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("http://e/1"));
    EXPECT_EQ(model.data(model.index(1, 1), AddressListModel::PageTitleRole).toString(),
              QStringLiteral("Title 1"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>().cacheKey(),
              Icon_Recipient_Unsubscribed().cacheKey());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_EQ(model.rows()[1], row(1));
    EXPECT_THROW(model.row(2), OutOfBoundsException);
    EXPECT_EQ(model.flags(model.index(0, 1)) & (Qt::ItemIsSelectable | Qt::ItemIsEditable),
              Qt::ItemIsSelectable);

    setColumnHeaders(model);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("E-mail Address"));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// The rows a frame brings go in with one insertion; the rows of one page share its strings.
TEST_F(ResultLists, RowsAreAppendedInOneInsertion)
{
    AddressListModel model(ResultList::Valid);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.append(row(0));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const QString page = QStringLiteral("http://e/page");
    const QString title = QStringLiteral("The page");
    std::vector<AddressRow> batch{{QStringLiteral("b@e"), page, title},
                                  {QStringLiteral("c@e"), page, title},
                                  {QStringLiteral("d@e"), page, title}};
    model.append(std::move(batch));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 3);
    EXPECT_TRUE(batch.empty()) << "the rows are taken";
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.row(3), (AddressRow{QStringLiteral("d@e"), page, title}));
    EXPECT_EQ(model.row(1).pageUrl.constData(), model.row(3).pageUrl.constData()) << "one URL for the page";
    EXPECT_EQ(model.row(1).pageTitle.constData(), model.row(2).pageTitle.constData())
        << "one title for the page";

    model.append(std::vector<AddressRow>{});
    EXPECT_EQ(inserted.count(), 1) << "no rows, no insertion";
}

TEST_F(ResultLists, ViewAsDesigned)
{
    for (ResultList l : {ResultList::Valid, ResultList::Duplicate}) {
        QTableView view;
        AddressListModel model(l);
        setUpResultList(&view, &model);
        EXPECT_EQ(view.columnWidth(0), 250);
        EXPECT_TRUE(view.horizontalHeader()->stretchLastSection());
        EXPECT_EQ(view.selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_FALSE(view.dragEnabled());
        EXPECT_FALSE(view.tabKeyNavigation()) << "Tab leaves the list";
        EXPECT_EQ(view.horizontalHeader()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_NE(qobject_cast<AddressListDelegate*>(view.itemDelegate()), nullptr);
        model.append(row(0));
        model.append(std::vector<AddressRow>{row(1), row(2)});
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(view.rowHeight(r), l == ResultList::Valid ? 18 : 16) << r;
    }
    // A list with a painter of its own keeps it.
    QTableView view;
    AddressListModel model(ResultList::Bad);
    auto* cells = new QStyledItemDelegate();
    setUpResultList(&view, &model, cells);
    EXPECT_EQ(view.itemDelegate(), cells);
    EXPECT_EQ(cells->parent(), &view);
}

// The keyboard walks the list row by row, as through a list: Home and End go to the first and
// last row, Left and Right leave the row and its current cell, and typing searches the current
// cell's column.
TEST_F(ResultLists, TheKeyboardWalksTheRows)
{
    AddressListView view;
    AddressListModel model(ResultList::Valid);
    setUpResultList(&view, &model);
    for (const char* a : {"ann@e", "bob@e", "carl@e", "bea@e", "dora@e"})
        model.append({QLatin1String(a), QStringLiteral("http://e/") + QLatin1String(a), {}});
    view.resize(300, 200);
    const auto selectedRow = [&] {
        const QModelIndexList rows = view.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    };
    view.setCurrentIndex(model.index(2, 1));
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {
        {Qt::Key_Right, 2}, {Qt::Key_Left, 2}, {Qt::Key_End, 4}, {Qt::Key_Home, 0},
        {Qt::Key_Down, 1},  {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
    };
    for (const auto& s : steps) {
        QTest::keyClick(&view, s.key);
        const std::string key = QKeySequence(s.key).toString().toStdString();
        EXPECT_EQ(selectedRow(), s.row) << key;
        EXPECT_EQ(view.currentIndex(), model.index(s.row, 1)) << key;
    }
    QTest::keyClicks(&view, QStringLiteral("d"));
    EXPECT_EQ(selectedRow(), 1) << "no URL starts with d";
    QTest::qWait(QApplication::keyboardInputInterval() + 10); // a new search, not "dd"
    view.setCurrentIndex(model.index(0, 0));
    QTest::keyClicks(&view, QStringLiteral("d"));
    EXPECT_EQ(selectedRow(), 4);
}

// The cell colours, read from a cell painted into a picture.
TEST_F(ResultLists, CellsArePaintedInTheListsColours)
{
    struct Case {
        ResultList list;
        int row;
        bool selected;
        QRgb background;
        QRgb text;
    };
    const Case cases[] = {
        {ResultList::Valid, 0, false, 0xF5F5F5, 0x000000},
        {ResultList::Valid, 1, false, 0xFFFFFF, 0x000000},
        {ResultList::Valid, 2, true, 0x2E8AF7, 0xFFFFFF},
        {ResultList::Bad, 0, false, 0xEDF3FE, 0x000000},
        {ResultList::Bad, 3, false, 0xFFFFFF, 0x000000},
        {ResultList::Duplicate, 2, false, 0xEDF3FE, 0x000000},
        {ResultList::Duplicate, 1, true, 0x3D80DF, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        AddressListModel model(c.list);
        for (int i = 0; i < 4; ++i)
            model.append({QStringLiteral("WWWWWWWW"), QStringLiteral("WWWWWWWW"), {}});
        AddressListDelegate delegate(c.list);
        QImage picture(200, 18, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        option.rect = picture.rect();
        option.state = QStyle::State_Enabled | (c.selected ? QStyle::State_Selected : QStyle::State_None);
        option.font = QFont();
        option.palette.setColor(QPalette::Text, Qt::green);
        option.palette.setColor(QPalette::HighlightedText, Qt::green);
        delegate.paint(&painter, option, model.index(c.row, 1));
        painter.end();
        EXPECT_EQ(picture.pixel(199, 0) & 0xFFFFFF, c.background) << int(c.list) << "/" << c.row;
        // The text's darkest (or lightest) pixel is the text colour.
        const auto distance = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                   + std::abs(qBlue(a) - qBlue(b));
        };
        int best = 1000;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < 100; ++x)
                best = std::min(best, distance(picture.pixel(x, y), c.text));
        EXPECT_LT(best, 40) << int(c.list) << "/" << c.row;
    }
}

// The paint handlers of the crawl window's lists, for a painter whose origin is the cell's corner.
TEST_F(ResultLists, PaintHandlersFillTheCellAndSetTheTextColour)
{
    QImage cell(40, 18, QImage::Format_RGB32);
    QPainter g(&cell);
    EXPECT_TRUE(paintCellBackground(g, cell.size(), ResultList::Bad, 2, false));
    EXPECT_FALSE(setCellTextColour(g, true));
    EXPECT_EQ(g.pen().color(), QColor(Qt::white));
    g.end();
    EXPECT_EQ(cell.pixel(0, 0) & 0xFFFFFF, 0xEDF3FEu);
    EXPECT_EQ(cell.pixel(39, 17) & 0xFFFFFF, 0xEDF3FEu);

    QTableView view;
    AddressListModel model(ResultList::Valid);
    setUpResultList(&view, &model);
    model.append(row(0));
    model.append(row(1));
    view.setCurrentIndex(model.index(1, 0));
    EXPECT_TRUE(isRowSelected(&view, 1));
    EXPECT_FALSE(isRowSelected(&view, 0));
}

// A crawl window as the real one holds its lists, with the count labels.
class ListsAndCounts : public ferrovane::testing::CrawlWindowStandIn {
public:
    ListsAndCounts()
    {
        const char* const lists[] = {"LB_AddrList", "LB_AddrList_Bad", "LB_AddrList_Dup"};
        const char* const labels[] = {"ST_GoodMails", "ST_BadMails", "ST_Duplicates"};
        for (int i = 0; i < 3; ++i) {
            views[i] = findChild<QTableView*>(QLatin1String(lists[i]));
            counts[i] = new QLabel(this);
            counts[i]->setObjectName(QLatin1String(labels[i]));
        }
    }
    QTableView* views[3] = {};
    QLabel* counts[3] = {};
};

TEST_F(ResultLists, ResetEmptiesTheListsAndTheLabelsOnlyWhenConfirmed)
{
    ListsAndCounts window;
    for (int i = 0; i < 3; ++i) {
        window.models[i]->append(row(i));
        window.views[i]->selectRow(0);
        showCount(window.counts[i], ResultList(i + 1), 5);
    }
    EXPECT_FALSE(List_Reset(&window));
    EXPECT_EQ(window.models[1]->rowCount(), 1);
    EXPECT_EQ(window.counts[1]->text(), QStringLiteral("5"));

    alerts.answers = {platform::AlertAnswer::Action};
    QSignalSpy shown(window.views[0]->selectionModel(), &QItemSelectionModel::selectionChanged);
    EXPECT_TRUE(List_Reset(&window));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.models[i]->rowCount(), 0) << i;
        EXPECT_EQ(window.counts[i]->text(), QStringLiteral("0")) << i;
        EXPECT_EQ(window.counts[i]->palette().color(QPalette::WindowText), QColor(QRgb(0x3F3F3F))) << i;
    }
    EXPECT_GE(shown.count(), 1) << "the Export rule runs again";
    // After the Reset, Export is off on every page.
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(exportEnabledOnPage(&window, page), std::optional<bool>(false)) << page;
}

TEST_F(ResultLists, ExportRuleOverTheWindowsLists)
{
    ListsAndCounts window;
    window.models[1]->append(row(0));
    EXPECT_EQ(exportEnabledOnPage(&window, 1), std::optional<bool>(true));
    EXPECT_EQ(exportEnabledOnPage(&window, 0), std::optional<bool>(false));
    EXPECT_EQ(exportEnabledOnPage(&window, 3), std::nullopt);
}

TEST_F(ResultLists, ExportButtonRules)
{
    EXPECT_EQ(exportEnabledForRows(0, 3), std::optional<bool>(true));
    EXPECT_EQ(exportEnabledForRows(2, 0), std::optional<bool>(false));
    EXPECT_EQ(exportEnabledForRows(3, 5), std::nullopt);
    EXPECT_EQ(exportEnabledForRows(-1, 5), std::nullopt);
}

// Emptying a list reports its selection as changed, so the Export rule runs after a Reset.
TEST_F(ResultLists, EmptyingAListReportsTheSelectionChange)
{
    QTableView view;
    AddressListModel model(ResultList::Valid);
    setUpResultList(&view, &model);
    model.append(row(0));
    view.selectRow(0);
    QSignalSpy changed(view.selectionModel(), &QItemSelectionModel::selectionChanged);
    model.clear();
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(view.selectionModel()->hasSelection());
}

TEST_F(ResultLists, ResetAsksAndCountLabelsShowTheirColours)
{
    alerts.answers = {platform::AlertAnswer::Cancel, platform::AlertAnswer::Action};
    EXPECT_FALSE(confirmReset(nullptr));
    EXPECT_TRUE(confirmReset(nullptr));
    ASSERT_EQ(alerts.shown.size(), 2u);
    const platform::AlertRequest& a = alerts.shown[0];
    EXPECT_EQ(a.icon, platform::AlertIcon::Question);
    EXPECT_EQ(a.title, QStringLiteral("Warning"));
    EXPECT_EQ(a.message, QStringLiteral("Are you sure you want to remove all the addresses?"));
    EXPECT_EQ(a.actionCaption, QStringLiteral("OK"));
    EXPECT_EQ(a.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(a.cancelVisible);
    EXPECT_FALSE(a.alternateVisible);
    EXPECT_FALSE(a.beep);

    QLabel label;
    const auto colour = [&] { return label.palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; };
    showCount(&label, ResultList::Valid, 1234);
    EXPECT_EQ(label.text(), QStringLiteral("1,234"));
    EXPECT_EQ(colour(), 0x0000FFu);
    showCount(&label, ResultList::Bad, 1);
    EXPECT_EQ(colour(), 0xFF0000u);
    showCount(&label, ResultList::Duplicate, 0);
    EXPECT_EQ(label.text(), QStringLiteral("0"));
    EXPECT_EQ(colour(), 0x000000u);
    showResetCount(&label);
    EXPECT_EQ(label.text(), QStringLiteral("0"));
    EXPECT_EQ(colour(), 0x3F3F3Fu);
}

} // namespace
