// The crawl window's start-URL box CB_URL: its rows from the URL history and the URL lists, the
// adding of a start URL to the history, and the picking of a row.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace ferrovane::startbox {

// Makes box an editable combo box that completes typed text from its rows and never adds the
// typed text as a row of its own.
void prepare(QComboBox* box);

// Dlg_Dumper::URLHistory_Load: rebuilds the rows; the text being typed is kept. Failures of the
// five kinds are logged under "[Dlg_Dumper] URLHistory_Load (method)".
void URLHistory_Load(QComboBox* box);

// Dlg_Dumper::URLHistory_Add: puts url first in the history (saved in the background, rows rebuilt) unless it is
// there already; then the box gets the focus and statusUserURL, all of it selected. Failures of
// the five kinds are logged under "[Dlg_Dumper] URLHistory_Add (method)".
void URLHistory_Add(QComboBox* box, const QString& url, const QString& statusUserURL);

// Dlg_Dumper::CB_URL_SelectionChanged, for the box's activated signal: the clear row empties
// the history; an empty row leaves the box empty with no row selected.
void CB_URL_SelectionChanged(QComboBox* box);

// URLHistory_Load on a crawl window's start box; a window without one is left alone.
void reloadStartBoxOf(QWidget* crawlWindow);

} // namespace ferrovane::startbox
