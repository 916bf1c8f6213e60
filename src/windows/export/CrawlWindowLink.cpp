/*
 * Looks up the crawl window's widgets by object name, so callers need only a QWidget pointer. The
 * result lookups build on one another, from list number to name to view to model, and throw when a
 * step fails, while startBox() returns null instead.
 */
#include "windows/export/CrawlWindowLink.h"

#include <QAbstractItemView>
#include <QComboBox>

#include "app/Main.h"
#include "base/Failure.h"
#include "windows/crawl/Dlg_Dumper.h"
#include "windows/export/AddressListModel.h"

namespace ferrovane::crawlwindow {

QWidget* parentWindow()
{
    return App().ParentWindow.data();
}

void setParentWindow(Dlg_Dumper* window)
{
    App().ParentWindow = window;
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
    // A view without a model counts as missing, so callers may use model() unchecked.
    if (!view || !view->model())
        throw NilObjectException();
    return view;
}

qint64 resultRowCount(const QWidget* window, qint64 list)
{
    return resultList(window, list)->model()->rowCount();
}

const AddressListModel& resultModel(const QWidget* window, qint64 list)
{
    // A model of another type throws here, though resultRowCount() accepts it.
    const auto* model = qobject_cast<const AddressListModel*>(resultList(window, list)->model());
    if (!model)
        throw IllegalCastException();
    return *model;
}

QComboBox* startBox(const QWidget* window)
{
    return window ? window->findChild<QComboBox*>(QStringLiteral("CB_URL")) : nullptr;
}

} // namespace ferrovane::crawlwindow
