#include "windows/results/CrawlWindowLink.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>

#include "app/Main.h"
#include "base/Failure.h"
#include "windows/results/AddressListModel.h"

namespace ferrovane::crawlwindow {

QWidget* parentWindow()
{
    return App().ParentWindow.data();
}

QString resultListName(qint64 list)
{
    switch (list) {
    case 1: return QStringLiteral("LB_AddrList");
    case 2: return QStringLiteral("LB_AddrList_Bad");
    case 3: return QStringLiteral("LB_AddrList_Dup");
    default: throw OutOfBoundsException();
    }
}

QAbstractItemView* resultList(const QWidget* window, qint64 list)
{
    if (!window)
        throw NilObjectException();
    auto* view = window->findChild<QAbstractItemView*>(resultListName(list));
    if (!view || !view->model())
        throw NilObjectException();
    return view;
}

qint64 resultRowCount(const QWidget* window, qint64 list)
{
    return resultList(window, list)->model()->rowCount();
}

exporting::RowSource resultRows(const QWidget* window, qint64 list)
{
    QAbstractItemView* view = resultList(window, list);
    if (const auto* model = qobject_cast<const AddressListModel*>(view->model()))
        return exporting::RowSource::of(model->rows());
    const QPointer<QAbstractItemView> guard(view);
    const auto alive = [guard] {
        if (!guard || !guard->model())
            throw NilObjectException();
        return guard.data();
    };
    if (qobject_cast<QTreeWidget*>(view)) {
        return {[alive] { return qsizetype(static_cast<QTreeWidget*>(alive())->topLevelItemCount()); },
                [alive](qsizetype i) {
                    const QTreeWidgetItem* item = static_cast<QTreeWidget*>(alive())->topLevelItem(int(i));
                    if (!item)
                        throw OutOfBoundsException();
                    return AddressRow{item->text(0), item->text(1), item->text(2)};
                }};
    }
    return {[alive] { return qsizetype(alive()->model()->rowCount()); },
            [alive](qsizetype i) {
                const QAbstractItemModel* m = alive()->model();
                const int r = int(i);
                return AddressRow{m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                                  m->index(r, 0).data(AddressListModel::PageTitleRole).toString()};
            }};
}

QComboBox* startBox(const QWidget* window)
{
    return window ? window->findChild<QComboBox*>(QStringLiteral("CB_URL")) : nullptr;
}

} // namespace ferrovane::crawlwindow
