#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "base/Failure.h"
#include "windows/results/AddressListModel.h"
#include "windows/results/FiledRows.h"

using namespace ferrovane;

namespace {

// Every address comes back as it was filed, whatever its characters and length, also when it
// was just filed before or lies between other lists' rows.
TEST(FiledRows, RowsComeBackAsFiledInTheirLists)
{
    const QString page = QStringLiteral("http://e/page");
    const QString title = QStringLiteral("The page");
    const struct {
        ResultList list;
        QString address;
    } cases[] = {
        {ResultList::Valid, QStringLiteral("ann@example.com")},
        {ResultList::Duplicate, QStringLiteral("ann@example.com")}, // the text just stored
        {ResultList::Duplicate, QStringLiteral("ANN@example.com")}, // another spelling
        {ResultList::Bad, QString()},
        {ResultList::Bad, QStringLiteral("jos\u00E9@caf\u00E9.fr")},   // one byte a character
        {ResultList::Valid, QStringLiteral("\u4F8B@\u4F8B\u3048.jp")}, // two
        {ResultList::Bad, QStringLiteral("\U0001F600@smile.example")}, // a pair of two
        {ResultList::Valid, QString(63, u'a') + QStringLiteral("@e")}, // a length in two bytes
        {ResultList::Bad, QString(70000, u'b')},                       // in three
        {ResultList::Valid, QString(9000, u'\u4F8B')},
        {ResultList::Duplicate, QStringLiteral("ann@example.com")}, // no longer among the latest
    };
    FiledRows rows;
    int expected[3] = {};
    for (const auto& c : cases)
        EXPECT_EQ(rows.append(c.list, {c.address, page, title}), expected[int(c.list) - 1]++)
            << c.address.left(20).toStdString();
    int next[3] = {};
    for (const auto& c : cases) {
        const int index = next[int(c.list) - 1]++;
        EXPECT_EQ(rows.address(c.list, index), c.address) << index;
        EXPECT_EQ(rows.row(c.list, index), (AddressRow{c.address, page, title})) << index;
    }
    for (ResultList list : {ResultList::Valid, ResultList::Bad, ResultList::Duplicate})
        EXPECT_EQ(rows.count(list), expected[int(list) - 1]);
}

// The rows of one page hold one URL and one title, in whichever list they are; a page filed again
// later keeps its text.
TEST(FiledRows, RowsOfOnePageShareItsTexts)
{
    FiledRows rows;
    const QString one = QStringLiteral("http://e/one");
    rows.append(ResultList::Valid, {QStringLiteral("a@e"), one, QStringLiteral("One")});
    rows.append(ResultList::Bad, {QStringLiteral("b@"), QString(one), QStringLiteral("One")});
    rows.append(ResultList::Duplicate,
                {QStringLiteral("a@e"), QStringLiteral("http://e/one"), QStringLiteral("One")});
    rows.append(ResultList::Valid,
                {QStringLiteral("c@e"), QStringLiteral("http://e/two"), QStringLiteral("One")});
    rows.append(ResultList::Valid,
                {QStringLiteral("d@e"), QStringLiteral("http://e/two"), QStringLiteral("Two")});
    for (ResultList list : {ResultList::Bad, ResultList::Duplicate}) {
        EXPECT_EQ(rows.pageUrl(list, 0).constData(), rows.pageUrl(ResultList::Valid, 0).constData());
        EXPECT_EQ(rows.pageTitle(list, 0).constData(), rows.pageTitle(ResultList::Valid, 0).constData());
    }
    EXPECT_EQ(rows.pageUrl(ResultList::Valid, 1), QStringLiteral("http://e/two"));
    EXPECT_EQ(rows.pageTitle(ResultList::Valid, 1), QStringLiteral("One"));
    EXPECT_EQ(rows.pageTitle(ResultList::Valid, 2), QStringLiteral("Two")) << "another title, another page";
}

// Emptying one list leaves the others' rows; once all are empty, filing starts afresh.
TEST(FiledRows, ClearingAListKeepsTheOthers)
{
    FiledRows rows;
    rows.append(ResultList::Valid,
                {QStringLiteral("a@e"), QStringLiteral("http://e/1"), QStringLiteral("T")});
    rows.append(ResultList::Bad, {QStringLiteral("b@"), QStringLiteral("http://e/1"), QStringLiteral("T")});
    rows.clear(ResultList::Valid);
    EXPECT_EQ(rows.count(ResultList::Valid), 0);
    EXPECT_EQ(rows.row(ResultList::Bad, 0),
              (AddressRow{QStringLiteral("b@"), QStringLiteral("http://e/1"), QStringLiteral("T")}));
    rows.clear(ResultList::Bad);
    EXPECT_EQ(rows.append(ResultList::Bad, {QStringLiteral("b@"), QStringLiteral("http://e/2"), QString()}),
              0);
    EXPECT_EQ(rows.row(ResultList::Bad, 0),
              (AddressRow{QStringLiteral("b@"), QStringLiteral("http://e/2"), QString()}));
}

// The window's three lists over one store: a row filed unshown is no row of its list until the
// list shows what was filed, in one insertion; clearing a list drops its unshown rows too.
TEST(FiledRows, ListsShowTheirFiledRowsWhenAsked)
{
    const auto store = std::make_shared<FiledRows>();
    AddressListModel valid(ResultList::Valid, store);
    AddressListModel bad(ResultList::Bad, store);
    QAbstractItemModelTester tester(&valid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&valid, &QAbstractItemModel::rowsInserted);
    const QString page = QStringLiteral("http://e/p");
    valid.fileUnshown({QStringLiteral("a@e"), page, QStringLiteral("P")});
    bad.fileUnshown({QStringLiteral("x@"), page, QStringLiteral("P")});
    valid.fileUnshown({QStringLiteral("b@e"), page, QStringLiteral("P")});
    EXPECT_TRUE(valid.anyUnshown());
    EXPECT_EQ(valid.rowCount(), 0);
    EXPECT_FALSE(valid.data(valid.index(0, 0)).isValid());
    EXPECT_THROW(valid.row(0), OutOfBoundsException);

    valid.showFiled();
    EXPECT_FALSE(valid.anyUnshown());
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 1);
    EXPECT_EQ(valid.data(valid.index(1, 0)).toString(), QStringLiteral("b@e"));
    EXPECT_EQ(valid.data(valid.index(1, 1)).toString(), page);
    EXPECT_EQ(valid.data(valid.index(1, 0), AddressListModel::PageTitleRole).toString(), QStringLiteral("P"));
    EXPECT_EQ(bad.rowCount(), 0) << "each list shows its own rows";
    valid.showFiled();
    EXPECT_EQ(inserted.count(), 1) << "nothing new, no insertion";

    bad.clear();
    EXPECT_FALSE(bad.anyUnshown());
    bad.showFiled();
    EXPECT_EQ(bad.rowCount(), 0);
    EXPECT_EQ(valid.row(0), (AddressRow{QStringLiteral("a@e"), page, QStringLiteral("P")}));
    EXPECT_EQ(valid.append({QStringLiteral("c@e"), page, QStringLiteral("P")}), 2);
}

} // namespace
