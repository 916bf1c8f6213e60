// Crawl control's working state inside a crawl window (Dlg_Dumper::CrawlControl), shared by the
// crawl window's members in crawl/Dlg_Dumper_*.cpp: the connection starter's view of the window,
// the progress bar as last set, the start-address budget of the current start and the pending
// wake-up of idle connections. Also the few helpers those files share.
#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include "crawl/CrawlFigures.h"
#include "crawl/HTTP_Timer.h"
#include "crawl/StartExpansion.h"
#include "engine/Picture.h"
#include "windows/crawl/Dlg_Dumper.h"

struct Dlg_Dumper::CrawlControl : HTTP_Timer::Target {
    explicit CrawlControl(Dlg_Dumper& window) : window(window) {}
    ~CrawlControl() override { dropListRows(); }

    qint64 starterHighestConnection() const override;
    qint64 starterQueueRows() const override;
    bool starterIsPaused() const override;
    void starterClearPaused() override;
    ferrovane::StarterSlot starterSlot(qint64 connection) const override;
    void starterStart(qint64 connection) override;

    Dlg_Dumper& window;
    // The bar as crawl control set it last; the bar itself cannot keep a value at maximum 0.
    ferrovane::ProgressBarState bar;
    // Shared by every address of one start, so that a URL-list crawl stays within the bounds.
    ferrovane::ExpansionBudget budget;
    bool wakePending = false;
    // Shown in the general status line for the whole crawl in place of the file names, when the
    // start had more addresses than a start may queue.
    QString notice;
    // File-type icons of this start, by MIME type, mode and the name's extension: every row of a
    // long range or site asks for the same few.
    QIcon fileIcon(const QString& mimeType, const QString& url, qint64 mode, qint64 size1, qint64 size2);
    QHash<QString, QIcon> icons;

    // Selecting a row scrolls its list, which lays out every row: the rows the events select are
    // selected a moment later, once for all the events of that moment (while paced: at the
    // window's next frame).
    void selectQueueRow(int row);
    void selectListRow(QTreeWidget* list, int row);
    void applySelections();
    int queueSelection = -1;
    QHash<QTreeWidget*, int> listSelections;
    bool selectionPosted = false;

    // While a crawl runs the address rows wait for the window's next frame and go into their
    // lists together, so that a list lays itself out once per frame and not once per address.
    void addListRow(QTreeWidget* list, QTreeWidgetItem* item);
    void flushListRows();
    void dropListRows();
    bool paced = false;
    QHash<QTreeWidget*, QList<QTreeWidgetItem*>> pendingRows;

private:
    void postSelections();
};

namespace ferrovane::crawlcontrol {

// The platform tick count: sixtieths of a second since the program started.
qint64 ticksNow();

// The picture an engine event names.
QPixmap pixmapOf(const Picture& picture);

// A queue row or column number of an event, checked: out of range is the list's failure.
int rowIndex(qint64 value);

// Sets a label's text only when it differs, as the status labels are written for every chunk.
void setTextIfChanged(class QLabel* label, const QString& text);

// The three address counters and their colours.
void showAddressCounters(Dlg_Dumper& window);

} // namespace ferrovane::crawlcontrol
