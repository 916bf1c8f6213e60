// What the export dialog, the URL-lists window and the export command use of a crawl window:
// Main.ParentWindow, the result lists found by their names, and the start-URL box.
#pragma once

#include <QString>

#include "windows/export/core/ExportWriter.h"

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace ferrovane::crawlwindow {

// Main.ParentWindow as a widget; null when none is set or the window has closed.
QWidget* parentWindow();

// The result lists by their number: 1 LB_AddrList, 2 LB_AddrList_Bad, 3 LB_AddrList_Dup.
QString resultListName(qint64 list);
// The window's result list view; throws NilObjectException when window or the list is missing.
QAbstractItemView* resultList(const QWidget* window, qint64 list);
// Its row count.
qint64 resultRowCount(const QWidget* window, qint64 list);
// Its rows for the export: the rows of its address list model (of another model, the cells of
// columns 0 and 1 and the page title of column 0), read from the list as they are asked for;
// NilObjectException once the list is gone.
exporting::RowSource resultRows(const QWidget* window, qint64 list);

// The window's start-URL box CB_URL; null when there is none.
QComboBox* startBox(const QWidget* window);

} // namespace ferrovane::crawlwindow
