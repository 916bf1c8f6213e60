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
// Its rows for the export: a tree widget's items with their cells 0, 1 and 2 (the page title,
// kept in the item, not shown), or the rows of an address list model. The source reads the
// list itself; it must not outlive the window.
exporting::RowSource resultRows(const QWidget* window, qint64 list);

// The window's start-URL box CB_URL; null when there is none.
QComboBox* startBox(const QWidget* window);

} // namespace ferrovane::crawlwindow
