/*
 * Reaches into a crawl window by object name and reads its result lists through their models. A
 * missing list throws, while a missing start box gives null. The row source for the export
 * outlives the call that makes it, so it keeps a guarded pointer to the view and checks it at each
 * request.
 */
#include "windows/results/CrawlWindowLink.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>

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
    case 1:
        return QStringLiteral("LB_AddrList");
    case 2:
        return QStringLiteral("LB_AddrList_Bad");
    case 3:
        return QStringLiteral("LB_AddrList_Dup");
    default:
        // The numbers are those of ResultList, so 0 and 4 end here.
        throw OutOfBoundsException();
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
    // Read as the export goes: the list may have grown or gone since it was found.
    const QPointer<QAbstractItemView> guard(resultList(window, list));
    // The view's model is fetched anew each time, so a model set later is followed. Once the view
    // is destroyed the guard turns null, and the request throws instead of using a dead pointer.
    const auto model = [guard] {
        if (!guard || !guard->model())
            throw NilObjectException();
        return guard->model();
    };
    return {[model] { return qsizetype(model()->rowCount()); },
            [model](qsizetype i) {
                const QAbstractItemModel* m = model();
                // This model checks the index itself. For another one it is checked below, since
                // an invalid index would quietly give empty texts.
                if (const auto* rows = qobject_cast<const AddressListModel*>(m))
                    return rows->row(int(i));
                const int r = int(i);
                if (r < 0 || r >= m->rowCount())
                    throw OutOfBoundsException();
                return AddressRow{m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                                  m->index(r, 0).data(AddressListModel::PageTitleRole).toString()};
            }};
}

QComboBox* startBox(const QWidget* window)
{
    return window ? window->findChild<QComboBox*>(QStringLiteral("CB_URL")) : nullptr;
}

} // namespace ferrovane::crawlwindow
