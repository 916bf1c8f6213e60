#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "crawl/QueueModel.h"
#include "windows/crawl/CellPaintDelegate.h"

namespace {

class QueueDisplay : public ferrovane::testing::CrawlWindowFixture {
protected:
    // Appends a row with its URL, status text, retry count and lock mark.
    static int addRow(Dlg_Dumper* w, const QString& url, const QString& status = QString(),
                      const QString& retries = QStringLiteral("0"), const QString& lock = QString())
    {
        ferrovane::QueueModel& q = w->queue();
        const int row = q.appendRow();
        q.setCell(row, 1, url);
        q.setCell(row, 2, url);
        q.setCell(row, 4, status);
        q.setCell(row, 14, retries);
        if (!lock.isEmpty())
            q.setCell(row, 15, lock);
        return row;
    }
    static void select(Dlg_Dumper* w, int row)
    {
        QTreeView* list = w->LB_Queue();
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The pen a cell's text is drawn with, and whether the handler drew the text itself.
    static std::pair<QColor, bool> textOf(Dlg_Dumper* w, int row, int column)
    {
        QImage image(200, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter g(&image);
        const bool drawn = w->LB_Queue_PaintCellText(g, image.size(), row, column, 3, 0);
        return {g.pen().color(), drawn};
    }
};

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kFailed(0xC8, 0x34, 0x00);

} // namespace

TEST_F(QueueDisplay, RowsAreStripedBelowTheLastRowTooAndTheSelectedRowIsBlue)
{
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 437));
    for (int i = 0; i < 3; ++i)
        addRow(w, QStringLiteral("http://site.example/%1").arg(i));
    select(w, 1);
    settle();
    QTreeView* list = w->LB_Queue();
    const QImage shot = list->viewport()->grab().toImage();
    // A point in the Results column clear of its right-aligned text.
    const int x = list->header()->sectionViewportPosition(4) + 2;
    const QColor expected[] = {QColor(0xF5, 0xF5, 0xF5), QColor(0x2E, 0x8A, 0xF7), QColor(0xF5, 0xF5, 0xF5),
                               QColor(0xFF, 0xFF, 0xFF), QColor(0xF5, 0xF5, 0xF5), QColor(0xFF, 0xFF, 0xFF)};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(shot.pixelColor(x, row * 20 + 10), expected[row]) << "row " << row;
}

TEST_F(QueueDisplay, TextColoursMarkTheSelectedAndTheFailedRows)
{
    Dlg_Dumper* w = open();
    const int queued = addRow(w, QStringLiteral("http://a.example/"), QStringLiteral("Queued..."));
    const int failed = addRow(w, QStringLiteral("http://b.example/"), QStringLiteral("[Error 404]"));
    const int loose = addRow(w, QStringLiteral("http://c.example/"), QStringLiteral("Error 404"));
    const int counted = addRow(w, QStringLiteral("http://d.example/"), QStringLiteral("12"));
    const struct {
        int row;
        bool selected;
        int column;
        QColor pen;
        bool drawnByHandler;
    } cases[] = {
        {queued, false, 3, kBlack, false},
        {queued, true, 4, kWhite, false},
        {failed, false, 3, kFailed, false},
        {failed, false, 4, kFailed, false},
        {failed, true, 4, kFailed, false},
        {failed, true, 2, kWhite, true},
        {failed, false, 0, kBlack, false},
        {loose, false, 4, kBlack, false},
        {counted, true, 3, kWhite, false},
        {counted, false, 2, kBlack, true},
        // A row the list paints below the last one: colour only, the list draws.
        {7, false, 2, kBlack, false},
    };
    for (const auto& c : cases) {
        if (c.selected)
            select(w, c.row);
        else
            w->LB_Queue()->clearSelection();
        const auto [pen, drawn] = textOf(w, c.row, c.column);
        EXPECT_EQ(pen, c.pen) << "row " << c.row << " column " << c.column;
        EXPECT_EQ(drawn, c.drawnByHandler) << "row " << c.row << " column " << c.column;
    }
}

TEST_F(QueueDisplay, TheURLCellShowsTheLinkIconAndTheText)
{
    Dlg_Dumper* w = open();
    const int row = addRow(w, QStringLiteral("http://a.example/report.pdf"));
    QImage image(200, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter g(&image);
    ASSERT_TRUE(w->LB_Queue_PaintCellText(g, image.size(), row, 2, 3, 0));
    g.end();
    const auto inked = [&](int left, int right) {
        for (int x = left; x < right; ++x)
            for (int y = 0; y < 20; ++y)
                if (image.pixelColor(x, y).alpha() > 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(0, 16)) << "the icon at the left";
    EXPECT_FALSE(inked(17, 20)) << "a gap before the text";
    EXPECT_TRUE(inked(20, 200)) << "the text from x 20";
}

TEST_F(QueueDisplay, ADoubleClickOpensTheRowsWebAddressOnly)
{
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 437));
    addRow(w, QStringLiteral("http://a.example/page"));
    addRow(w, QStringLiteral("ftp://b.example/file"));
    addRow(w, QStringLiteral("https://c.example/"), QString(), QStringLiteral("2"), QStringLiteral("1"));
    settle();
    QTreeView* list = w->LB_Queue();
    const auto doubleClick = [&](int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at = row < 3 ? list->visualRect(list->model()->index(row, 2)).center()
                                  : QPoint(100, 150);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, modifiers, at);
    };
    doubleClick(0);
    doubleClick(1);
    doubleClick(2);
    EXPECT_EQ(browser.opened, QList<QUrl>({QUrl("http://a.example/page"), QUrl("https://c.example/")}))
        << "an ftp address is not opened";

    // With Ctrl: the row's retry count and lock mark; the row stays the one acted on.
    doubleClick(2, Qt::ControlModifier);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown.back().message, QStringLiteral("Retries=2\nStatus=1"));
    doubleClick(0, Qt::ControlModifier);
    EXPECT_EQ(alerts.shown.back().message, QStringLiteral("Retries=0\nStatus="));
    EXPECT_EQ(browser.opened.size(), 2);

    // Below the rows, with nothing selected, nothing happens.
    list->clearSelection();
    doubleClick(3);
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST_F(QueueDisplay, ADoubleClickWithNoBrowserToStartSaysSo)
{
    ferrovane::platform::MissingBrowser missing;
    ferrovane::platform::ScopedSeam<ferrovane::platform::Browser> seam(missing);
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 437));
    addRow(w, QStringLiteral("http://a.example/page"));
    settle();
    QTreeView* list = w->LB_Queue();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualRect(list->model()->index(0, 2)).center());
    EXPECT_EQ(missing.tried.size(), 1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("No web browser could be started."));
    EXPECT_TRUE(alerts.shown[0].explanation.contains(QStringLiteral("http://a.example/page")));
}

// A Results or URL cell too narrow for its text shows the whole text as its tooltip; a cell
// whose text fits shows none.
TEST_F(QueueDisplay, ACutCellShowsItsWholeTextAsItsTooltip)
{
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 437));
    const QString failure = QStringLiteral("[Error 1: connection refused]");
    addRow(w, QStringLiteral("http://a.example/"), failure);
    addRow(w, QStringLiteral("http://a.example/") + QString(300, u'x'), QStringLiteral("3"));
    settle();
    QTreeView* list = w->LB_Queue();
    auto* cells = qobject_cast<ferrovane::crawlwindow::CellPaintDelegate*>(list->itemDelegate());
    ASSERT_NE(cells, nullptr);
    struct Case {
        int row;
        int column;
        bool cut;
    };
    for (const Case& c : {Case{0, 4, true}, Case{1, 4, false}, Case{0, 2, false}, Case{1, 2, true}}) {
        const QModelIndex index = list->model()->index(c.row, c.column);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.rect = list->visualRect(index);
        EXPECT_EQ(cells->isTextCut(option, index), c.cut) << c.row << "," << c.column;
    }
    // The tooltip event as the list passes it on.
    const QRect resultsCell = list->visualRect(list->model()->index(0, 4));
    QHelpEvent help(QEvent::ToolTip, resultsCell.center(),
                    list->viewport()->mapToGlobal(resultsCell.center()));
    QCoreApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), failure);
    QToolTip::hideText();
}

// While a crawl runs the list follows the row just finished; once the user scrolls away from the
// end it keeps their place and their selection, and it follows again once they are back at the end.
TEST_F(QueueDisplay, TheListFollowsTheCrawlUntilTheUserScrollsAwayAndAgainAtTheEnd)
{
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 437));
    for (int i = 0; i < 200; ++i)
        addRow(w, QStringLiteral("http://site.example/%1").arg(i));
    w->Interface_SetPaced(true);
    settle();
    QTreeView* list = w->LB_Queue();
    QScrollBar* bar = list->verticalScrollBar();
    const auto finish = [&](int row) {
        emit w->session().queueRowFinished(row);
        w->Interface_ShowFrame();
        settle();
    };
    const auto shown = [&](int row) {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 2)));
    };

    finish(190);
    EXPECT_EQ(list->currentIndex().row(), 190);
    EXPECT_TRUE(shown(190));

    // The wheel, three notches up.
    const QPoint middle = list->viewport()->rect().center();
    QWheelEvent wheel(middle, list->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->viewport(), &wheel);
    const int place = bar->value();
    ASSERT_LT(place, bar->maximum());
    finish(195);
    EXPECT_EQ(bar->value(), place) << "the list stays where the user looks";
    EXPECT_EQ(list->currentIndex().row(), 190) << "and so does the selection";
    for (int i = 0; i < 20; ++i)
        addRow(w, QStringLiteral("http://site.example/more/%1").arg(i));
    finish(199);
    EXPECT_EQ(bar->value(), place);

    // Back at the end (Ctrl+End, from the keyboard): following again.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    settle();
    ASSERT_EQ(bar->value(), bar->maximum());
    finish(150);
    EXPECT_EQ(list->currentIndex().row(), 150);
    EXPECT_TRUE(shown(150));

    // Away at the top when the queue is emptied for a fresh crawl: the new crawl is followed.
    QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::sendEvent(list->viewport(), &wheel);
    ASSERT_EQ(bar->value(), 0);
    w->queue().clear();
    for (int i = 0; i < 100; ++i)
        addRow(w, QStringLiteral("http://other.example/%1").arg(i));
    finish(90);
    EXPECT_EQ(list->currentIndex().row(), 90);
    EXPECT_TRUE(shown(90));
    w->Interface_SetPaced(false);
}

// The status line, cut at the window's width, shows its whole text as its tooltip.
TEST_F(QueueDisplay, ACutStatusLineShowsItsWholeTextAsItsTooltip)
{
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 437));
    QLabel* status = w->ST_GeneralStatus();
    const auto tipOf = [&](const QString& text) {
        QToolTip::hideText();
        status->setText(text);
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(status, &help);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return tip;
    };
    // The files counter lies over the status line's right end: a text that runs under it is cut
    // there although the label itself is wide enough.
    const QLabel* counter = w->ST_DownloadCount();
    ASSERT_TRUE(counter->geometry().intersects(status->geometry()));
    const int room = counter->geometry().left() - status->geometry().left();
    QString underTheCounter = QStringLiteral("Nothing could be fetched: every address failed.");
    while (status->fontMetrics().horizontalAdvance(underTheCounter) <= room)
        underTheCounter += QStringLiteral(" x");
    ASSERT_LT(status->fontMetrics().horizontalAdvance(underTheCounter), status->contentsRect().width());
    // A tooltip fades out a moment after it is hidden: the text that fits is asked first.
    EXPECT_EQ(tipOf(QStringLiteral("Done.")), QString());
    EXPECT_EQ(tipOf(underTheCounter), underTheCounter);
}
