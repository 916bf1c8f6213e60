/*
 * Keeps the editable start-URL box in step with the URL history held by App(). The rules on what
 * is stored and which rows appear come from the history functions; the code here applies their
 * results to the widget. A started URL goes through URLHistory_Add, which rebuilds the rows with
 * URLHistory_Load only when the history changed; picking the clear row empties and saves the
 * history, then rebuilds in the same way. As prepare removes the rows, it has to run before the
 * first load.
 */
#include "windows/starturl/StartBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/Main.h"
#include "base/Failure.h"
#include "text/Catalogue.h"
#include "windows/results/CrawlWindowLink.h"
#include "windows/starturl/core/UrlHistory.h"

namespace ferrovane::startbox {

namespace {

const QString kLoadPlace = QStringLiteral("[Dlg_Dumper] URLHistory_Load (method)");
const QString kAddPlace = QStringLiteral("[Dlg_Dumper] URLHistory_Add (method)");

QComboBox& notNilBox(QComboBox* box)
{
    if (!box)
        throw NilObjectException();
    return *box;
}

} // namespace

void prepare(QComboBox* box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->clear();
    if (QCompleter* completer = box->completer()) {
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
    }
}

void URLHistory_Load(QComboBox* box)
{
    guarded(kLoadPlace, [&] {
        QComboBox& b = notNilBox(box);
        const Main& app = App();
        const QStringList rows = history::startBoxRows(app.Url_History, app.Prefs_URL_List,
                                                       GenericMenus::kClearRecentMenu());
        // Refilling an editable box replaces its text; what the user is typing stays.
        const QString text = b.currentText();
        // Clearing and refilling would otherwise signal index and text changes although the user
        // picked nothing. The blocker lasts to the end of this block, so putting the text back is
        // silent too.
        const QSignalBlocker blocker(&b);
        b.clear();
        b.addItems(rows);
        // Adding rows to an empty combo box makes the first one current; -1 leaves none selected.
        b.setCurrentIndex(-1);
        b.setEditText(text);
    });
}

void URLHistory_Add(QComboBox* box, const QString& url, const QString& statusUserURL)
{
    guarded(kAddPlace, [&] {
        QComboBox& b = notNilBox(box);
        Main& app = App();
        if (history::add(app.Url_History, url, app.Prefs_HistoryMaximun)) {
            // Added as a crawl starts: the file is written without holding up its first pages.
            app.Prefs_SaveInBackground();
            URLHistory_Load(&b);
        }
        b.setFocus();
        b.setEditText(statusUserURL);
        // The whole URL is selected after the text is set, so the next key typed replaces it.
        if (QLineEdit* edit = b.lineEdit())
            edit->setSelection(0, int(b.currentText().size()));
    });
}

void CB_URL_SelectionChanged(QComboBox* box)
{
    QComboBox& b = notNilBox(box);
    switch (history::pickOf(b.currentText(), GenericMenus::kClearRecentMenu())) {
    case history::StartBoxPick::ClearHistory: {
        Main& app = App();
        history::clear(app.Url_History);
        app.Prefs_Save();
        URLHistory_Load(&b);
        b.setCurrentIndex(-1);
        // The reload has just put back the box's text, which is still the clear row's, so it is
        // emptied afterwards.
        b.setEditText(QString());
        break;
    }
    case history::StartBoxPick::EmptyRow:
        b.setCurrentIndex(-1);
        break;
    case history::StartBoxPick::Entry:
        break;
    }
}

void reloadStartBoxOf(QWidget* crawlWindow)
{
    if (QComboBox* box = crawlwindow::startBox(crawlWindow))
        URLHistory_Load(box);
}

} // namespace ferrovane::startbox
