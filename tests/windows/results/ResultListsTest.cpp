#include <QAbstractItemModelTester>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "app/Pictures.h"
#include "windows/results/ResultLists.h"

using namespace ferrovane;
using namespace ferrovane::results;

namespace {

using ResultLists = ferrovane::testing::ExportFixture;

AddressRow row(int i)
{
    return {QStringLiteral("a%1@example.com").arg(i), QStringLiteral("http://e/%1").arg(i), QStringLiteral("Title %1").arg(i)};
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
    EXPECT_EQ(model.data(model.index(1, 1), AddressListModel::PageTitleRole).toString(), QStringLiteral("Title 1"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>().cacheKey(),
              Icon_Recipient_Unsubscribed().cacheKey());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_EQ(model.rows()[1], row(1));
    EXPECT_THROW(model.row(2), OutOfBoundsException);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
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
        model.append(row(0));
        EXPECT_EQ(view.rowHeight(0), l == ResultList::Valid ? 18 : 16);
    }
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
        {ResultList::Valid, 0, false, 0xF5F5F5, 0x000000}, {ResultList::Valid, 1, false, 0xFFFFFF, 0x000000},
        {ResultList::Valid, 2, true, 0x2E8AF7, 0xFFFFFF},  {ResultList::Bad, 0, false, 0xEDF3FE, 0x000000},
        {ResultList::Bad, 3, false, 0xFFFFFF, 0x000000},   {ResultList::Duplicate, 2, false, 0xEDF3FE, 0x000000},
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
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        };
        int best = 1000;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < 100; ++x)
                best = std::min(best, distance(picture.pixel(x, y), c.text));
        EXPECT_LT(best, 40) << int(c.list) << "/" << c.row;
    }
}

// The crawl window's lists are tree widgets painted through its handlers.
TEST_F(ResultLists, TreeWidgetListsAndTheirPaintHandlers)
{
    QTreeWidget list;
    list.setColumnCount(2);
    setColumnHeaders(&list);
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("E-mail Address"));
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("URL"));
    QSignalSpy selection(&list, &QTreeWidget::itemSelectionChanged);
    EXPECT_EQ(appendRow(&list, ResultList::Valid, row(0)), 0);
    EXPECT_EQ(appendRow(&list, ResultList::Valid, row(1)), 1);
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.topLevelItem(1)->text(2), QStringLiteral("Title 1")) << "the title is kept, not shown";
    EXPECT_TRUE(isRowSelected(&list, 1));
    EXPECT_FALSE(isRowSelected(&list, 0));
    EXPECT_GE(selection.count(), 2) << "each new row is selected, which runs the Export rule";
    selection.clear();
    list.clear();
    EXPECT_GE(selection.count(), 1) << "emptying the list runs it too";

    QImage cell(40, 18, QImage::Format_RGB32);
    QPainter g(&cell);
    EXPECT_TRUE(paintCellBackground(g, cell.size(), ResultList::Bad, 2, false));
    EXPECT_FALSE(setCellTextColour(g, true));
    EXPECT_EQ(g.pen().color(), QColor(Qt::white));
    g.end();
    EXPECT_EQ(cell.pixel(0, 0) & 0xFFFFFF, 0xEDF3FEu);
    EXPECT_EQ(cell.pixel(39, 17) & 0xFFFFFF, 0xEDF3FEu);
}

// A crawl window as the real one holds its lists: tree widgets on the pages, the count labels.
class TreeLists : public QWidget {
public:
    TreeLists()
    {
        const char* const lists[] = {"LB_AddrList", "LB_AddrList_Bad", "LB_AddrList_Dup"};
        const char* const labels[] = {"ST_GoodMails", "ST_BadMails", "ST_Duplicates"};
        for (int i = 0; i < 3; ++i) {
            trees[i] = new QTreeWidget(this);
            trees[i]->setObjectName(QLatin1String(lists[i]));
            trees[i]->setColumnCount(2);
            counts[i] = new QLabel(this);
            counts[i]->setObjectName(QLatin1String(labels[i]));
        }
    }
    QTreeWidget* trees[3] = {};
    QLabel* counts[3] = {};
};

TEST_F(ResultLists, ResetEmptiesTheListsAndTheLabelsOnlyWhenConfirmed)
{
    TreeLists window;
    for (int i = 0; i < 3; ++i) {
        appendRow(window.trees[i], ResultList(i + 1), row(i));
        showCount(window.counts[i], ResultList(i + 1), 5);
    }
    EXPECT_FALSE(List_Reset(&window));
    EXPECT_EQ(window.trees[1]->topLevelItemCount(), 1);
    EXPECT_EQ(window.counts[1]->text(), QStringLiteral("5"));

    alerts.answers = {platform::AlertAnswer::Action};
    QSignalSpy shown(window.trees[0], &QTreeWidget::itemSelectionChanged);
    EXPECT_TRUE(List_Reset(&window));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.trees[i]->topLevelItemCount(), 0) << i;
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
    TreeLists window;
    appendRow(window.trees[1], ResultList::Bad, row(0));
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
