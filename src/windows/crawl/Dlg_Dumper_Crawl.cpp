// The window's side of its crawl session: the user's crawl commands handed to the session, and
// what the session publishes shown in the form (the state in the buttons, the status lines and
// figures, the pictures, the progress bar, the address counters and lists, the selected rows;
// while paced, the rows at the window's next frame) and the end signalled in front or in the
// background.
#include "windows/crawl/Dlg_Dumper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "app/Main.h"
#include "app/Pictures.h"
#include "app/moNotifierModule.h"
#include "base/Failure.h"
#include "crawl/QueueModel.h"
#include "platform/Beep.h"
#include "platform/widgets/Canvas.h"
#include "text/Catalogue.h"
#include "windows/crawl/QueueListModel.h"
#include "windows/crawl/QueueListView.h"
#include "windows/crawl/StartURLBox.h"
#include "windows/crawl/Toolbar_Main.h"
#include "windows/results/AddressListModel.h"

using ferrovane::CrawlPicture;
using ferrovane::CrawlState;
using ferrovane::CrawlText;

namespace {

// How long the lists wait before they show the rows the last events selected: soon enough for
// the eye, seldom enough that a fast crawl does not spend its time laying out long lists.
constexpr int kSelectionDelayMs = 100;

// Sets a label's text only when it differs, as the status lines are written for every chunk.
void setTextIfChanged(QLabel* label, const QString& text)
{
    if (ferrovane::notNil(label)->text() != text)
        label->setText(text);
}

void setColourIfChanged(QLabel* label, uint32_t rgb)
{
    // The colour arrives as 0xRRGGBB and gets an opaque alpha here: 0x00CC0000 becomes 0xFFCC0000.
    const QColor colour(QRgb(0xFF000000u | rgb));
    // Works on a copy of the label's palette, so the roles other than WindowText keep their
    // colours.
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The pictures the session names.
QPixmap namedPicture(const QString& name)
{
    using Accessor = const QPixmap& (*)();
    // Built once, at the first call. It holds the accessors and not the pixmaps, so a picture is
    // fetched only when its name is asked for.
    static const QHash<QString, Accessor> pictures{
        {QStringLiteral("IconAlert"), &IconAlert},
        {QStringLiteral("IconNote"), &IconNote},
        {QStringLiteral("IconStop"), &IconStop},
        {QStringLiteral("Icon_Server"), &Icon_Server},
        {QStringLiteral("IconPlugged"), &IconPlugged},
        {QStringLiteral("IconUnplugged"), &IconUnplugged},
        {QStringLiteral("Icon_Locked_Grey"), &Icon_Locked_Grey},
    };
    // A name that is not in the table yields a null accessor, and the caller gets a null pixmap.
    const Accessor accessor = pictures.value(name);
    return accessor ? accessor() : QPixmap();
}

} // namespace

// To be run once per session: Qt keeps repeated connections side by side, so a second call would
// make every slot here run twice for one signal. With the window as receiver, the connections end
// when it is destroyed.
void Dlg_Dumper::connectSession()
{
    CrawlSession* s = m_session.get();
    s->setIconSource([](const QString& mimeType, const QString& url, qint64 mode, qint64 size1,
                        qint64 size2) { return App().Map_SetIcon(mimeType, url, mode, size1, size2); });
    s->setPictureSource(namedPicture);
    connect(s, &CrawlSession::stateChanged, this, &Dlg_Dumper::showCrawlState);
    connect(s, &CrawlSession::startAddressTaken, this, &Dlg_Dumper::URLHistory_Add);
    connect(s, &CrawlSession::textChanged, this, &Dlg_Dumper::showText);
    connect(s, &CrawlSession::pictureChanged, this, &Dlg_Dumper::showPicture);
    connect(s, &CrawlSession::progressBarChanged, this, &Dlg_Dumper::showProgressBar);
    connect(s, &CrawlSession::addressCountsChanged, this, &Dlg_Dumper::showAddressCounters);
    connect(s, &CrawlSession::addressesFiled, this, &Dlg_Dumper::showFiledAddresses);
    connect(s, &CrawlSession::queueRowFinished, this, &Dlg_Dumper::selectQueueRow);
    connect(s, &CrawlSession::crawlEnded, this, &Dlg_Dumper::signalCrawlEnd);
}

// --- Commands ---------------------------------------------------------------------------------

void Dlg_Dumper::Dump_Start(bool resetAddresses)
{
    // The start box gets the focus with its whole text selected, so typing replaces the address.
    m_CB_URL->setFocus();
    if (QLineEdit* edit = m_CB_URL->lineEdit())
        edit->setSelection(0, int(edit->text().size()));
    // The box's text, the title and the URL list preference are handed over before the start,
    // which has no other argument than resetAddresses.
    m_session->setStartInput(m_CB_URL->currentText(), title(), App().Prefs_URL_List);
    m_session->Dump_Start(resetAddresses);
    // What the start itself says shows at once.
    flushTexts();
}

void Dlg_Dumper::Dump_Pause()
{
    m_session->Dump_Pause();
}

void Dlg_Dumper::Dump_Cancel()
{
    m_session->Dump_Cancel();
}

void Dlg_Dumper::Dump_Finish(const QString& message, const QPixmap& icon)
{
    m_session->Dump_Finish(message, icon);
}

// --- What the session publishes ---------------------------------------------------------------

void Dlg_Dumper::showCrawlState(CrawlState state)
{
    // Pacing is settled before the buttons. Paused and Idle turn it off, which shows the waiting
    // rows and texts at once, so the lists are complete when Interface_EnableExportButton runs
    // further down.
    Interface_SetPaced(state == CrawlState::Running || state == CrawlState::Cancelling);
    const ferrovane::CrawlCaptions captions = crawlCaptions();
    Toolbar_Main& bar = *m_ToolbarMain;
    switch (state) {
    case CrawlState::Running:
        m_Push_Start->setText(captions.cancel);
        m_Push_Start->setDefault(false);
        // Takes back the Resume caption that a pause gave this button; the button itself stays
        // disabled while the crawl runs.
        bar.DumpButton->setText(kStandardButtons::kStartBtn());
        bar.DumpButton->setEnabled(false);
        bar.StopButton->setEnabled(true);
        bar.PauseButton->setEnabled(true);
        bar.PreferencesButton->setEnabled(false);
        m_CB_URL->setEnabled(false);
        m_CK_Auth->setEnabled(false);
        break;
    // The start box, CK_Auth and the preferences button are not enabled here: a paused crawl keeps
    // them as Running left them, and Idle gives them back.
    case CrawlState::Paused:
        m_Push_Start->setText(captions.resume);
        m_CB_URL->setFocus();
        m_Push_Start->setDefault(true);
        bar.DumpButton->setText(kStandardButtons::kResumeBtn());
        m_Push_Start->setEnabled(true);
        m_Push_Start->update();
        bar.DumpButton->setEnabled(true);
        bar.StopButton->setEnabled(true);
        bar.PauseButton->setEnabled(false);
        m_Timer_DoEvents->stop();
        Interface_EnableExportButton();
        break;
    case CrawlState::Cancelling:
        m_Push_Start->setText(captions.cancelling);
        m_CB_URL->setFocus();
        m_Push_Start->setDefault(true);
        // With this button and the three toolbar buttons below disabled, the cancel cannot be
        // given twice. Idle enables Push_Start again.
        m_Push_Start->setEnabled(false);
        bar.DumpButton->setEnabled(false);
        bar.StopButton->setEnabled(false);
        bar.PauseButton->setEnabled(false);
        m_Push_Start->update();
        break;
    case CrawlState::Idle:
        m_Push_Start->setText(captions.start);
        // The timer is stopped here and in Paused. Cancelling leaves it as it is, since that crawl
        // has not ended yet.
        m_Timer_DoEvents->stop();
        m_CK_Auth->setEnabled(true);
        bar.DumpButton->setText(kStandardButtons::kStartBtn());
        m_Push_Start->setEnabled(true);
        bar.DumpButton->setEnabled(true);
        bar.StopButton->setEnabled(false);
        bar.PauseButton->setEnabled(false);
        bar.PreferencesButton->setEnabled(true);
        // Enabled before it is focused, because Qt gives no focus to a disabled widget.
        m_CB_URL->setEnabled(true);
        m_CB_URL->setFocus();
        Interface_EnableExportButton();
        break;
    }
    // Comes last, so that the menu items are evaluated against the captions and buttons of the new
    // state.
    Menu::instance().evaluate();
}

// While paced, three updates of one label within a frame, say 10, 20 and 30, go like this: 10
// shows at once, 20 is stored, 30 overwrites it and is what the frame finds. Unpaced, the gate
// admits every update. The enum's value indexes both arrays, so it must stay below
// kCrawlTextCount.
void Dlg_Dumper::showText(CrawlText which, const QString& text)
{
    const std::size_t i = std::size_t(which);
    if (m_textGates[i].admit(m_paced))
        applyText(which, text);
    else
        m_textsWaiting[i] = text;
}

// Writes straight to the label without asking the gate; a caller that wants pacing goes through
// showText.
void Dlg_Dumper::applyText(CrawlText which, const QString& text)
{
    switch (which) {
    case CrawlText::ConnectionStatus:
        setTextIfChanged(m_ST_ConnectionStatus, text);
        break;
    case CrawlText::GeneralStatus:
        setTextIfChanged(m_ST_GeneralStatus, text);
        break;
    case CrawlText::Errors:
        setTextIfChanged(m_ED_Errors, text);
        break;
    case CrawlText::DownloadCount:
        setTextIfChanged(m_ST_DownloadCount, text);
        break;
    case CrawlText::BufferValue:
        setTextIfChanged(m_StaticCurrentRate, text);
        break;
    case CrawlText::BufferUnit:
        setTextIfChanged(m_StaticText5, text);
        break;
    case CrawlText::Elapsed:
        setTextIfChanged(m_StaticTiempo, text);
        break;
    case CrawlText::Rate:
        setTextIfChanged(m_StaticRate, text);
        break;
    }
}

// Pictures pass no gate: a new one reaches its canvas at once, even while paced.
void Dlg_Dumper::showPicture(CrawlPicture which, const QPixmap& picture)
{
    switch (which) {
    case CrawlPicture::Document:
        m_Canvas1->setBackdrop(picture);
        break;
    case CrawlPicture::Secure:
        m_CV_Secure->setBackdrop(picture);
        break;
    case CrawlPicture::Connection:
        m_CV_ConnectionStatus->setBackdrop(picture);
        break;
    }
}

void Dlg_Dumper::showProgressBar(bool visible, const ferrovane::ProgressBarState& bar)
{
    // Only the range and value wait for the frame. A later state overwrites the waiting one, so
    // states in between are skipped.
    if (m_barGate.admit(m_paced))
        applyProgressBar(bar);
    else
        m_barWaiting = bar;
    // isVisibleTo tells whether the bar would show within this window; isVisible would be false
    // for a bar in a hidden window and cause needless calls.
    if (m_ProgressBar1->isVisibleTo(this) != visible)
        m_ProgressBar1->setVisible(visible);
}

void Dlg_Dumper::applyProgressBar(const ferrovane::ProgressBarState& bar)
{
    // A maximum of 0 stands for unknown progress: Qt draws a bar with the range 0 to 0 as busy.
    if (bar.maximum == 0) {
        m_ProgressBar1->setRange(0, 0);
    } else {
        // The range goes first, because QProgressBar ignores a value outside its current range:
        // with an old range of 0 to 50, a value of 80 set first would be lost.
        m_ProgressBar1->setRange(0, int(bar.maximum));
        m_ProgressBar1->setValue(int(bar.value));
    }
}

// Unlike the texts, nothing is stored when the gate says wait: applyAddressCounters reads the
// counts from the session, so a late call shows the totals of that moment.
void Dlg_Dumper::showAddressCounters()
{
    if (m_countersGate.admit(m_paced))
        applyAddressCounters();
}

void Dlg_Dumper::applyAddressCounters()
{
    const CrawlSession& s = *m_session;
    setTextIfChanged(m_ST_GoodMails, ferrovane::countText(s.validCount()));
    setTextIfChanged(m_ST_Duplicates, ferrovane::countText(s.duplicateCount()));
    setTextIfChanged(m_ST_BadMails, ferrovane::countText(s.badCount()));
    setColourIfChanged(m_ST_GoodMails, ferrovane::validCountColour(s.validCount()));
    setColourIfChanged(m_ST_Duplicates, ferrovane::alertCountColour(s.duplicateCount()));
    setColourIfChanged(m_ST_BadMails, ferrovane::alertCountColour(s.badCount()));
}

void Dlg_Dumper::showFiledAddresses(const QList<ferrovane::FiledAddress>& addresses)
{
    // Each row: the address, the page URL and the page title, in the list of its verdict; the
    // last row of each list is selected. The rows share the session's strings, so the addresses
    // of one page hold one copy of its URL and title.
    for (const ferrovane::FiledAddress& a : addresses) {
        // The number indexes m_addressModels, m_addressViews and m_listSelections alike, so the
        // order valid, bad, duplicate must be the same in the three arrays.
        int list = 0;
        switch (a.verdict) {
        case ferrovane::AddressVerdict::Valid:
            list = 0;
            break;
        case ferrovane::AddressVerdict::Bad:
            list = 1;
            break;
        case ferrovane::AddressVerdict::Duplicate:
            list = 2;
            break;
        }
        addListRow(list, {a.email, a.url, a.title});
    }
}

void Dlg_Dumper::signalCrawlEnd()
{
    // takeEndSound is asked only when the application is active; in the background the notifier
    // goes out without asking it.
    if (App().Activated) {
        if (m_session->takeEndSound())
            ferrovane::platform::beep();
    } else {
        moNotifierModule::NewNotifier(QString(), true, true, true, 128);
    }
}

// --- Selections -------------------------------------------------------------------------------

void Dlg_Dumper::selectQueueRow(int row)
{
    // Only the newest row is kept: if rows 4, 7 and 9 finish before the selections are applied,
    // the queue list follows row 9 alone.
    m_queueSelection = row;
    postSelections();
}

void Dlg_Dumper::selectListRow(int list, int row)
{
    m_listSelections[list] = row;
    postSelections();
}

// Two ways in: while paced the row is only filed, and flushListRows later shows it and notes the
// selection; otherwise append shows it at once and returns the row to select.
void Dlg_Dumper::addListRow(int list, const ferrovane::AddressRow& row)
{
    if (m_paced) {
        m_addressModels[list]->fileUnshown(row);
        return;
    }
    selectListRow(list, m_addressModels[list]->append(row));
}

void Dlg_Dumper::flushListRows()
{
    for (int list = 0; list < 3; ++list) {
        ferrovane::AddressListModel& model = *m_addressModels[list];
        // A list without new rows is skipped, so a selection still waiting for it is kept.
        if (!model.anyUnshown())
            continue;
        model.showFiled();
        // Read after showFiled, so that the new rows count: 40 rows shown and 3 filed make 43, and
        // row 42 is selected. The row is only noted here; applySelections does the selecting.
        m_listSelections[list] = model.rowCount() - 1;
    }
}

// A row number kept from before the clearing could otherwise select an unrelated row once the list
// has filled again. The queue's selection is not touched.
void Dlg_Dumper::dropListRows()
{
    // The rows not yet shown went with their lists' clearing.
    for (int list = 0; list < 3; ++list)
        m_listSelections[list] = -1;
}

void Dlg_Dumper::postSelections()
{
    // While paced, the window's frame applies them.
    if (m_selectionPosted || m_paced)
        return;
    // One timer serves all the events until it fires. The delay runs from the first of them, so a
    // steady stream of events cannot put it off.
    m_selectionPosted = true;
    // With the window as context object, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(kSelectionDelayMs, this, [this] { applySelections(); });
}

void Dlg_Dumper::applySelections()
{
    // Cleared first, so that a selection noted from here on can post a new timer.
    m_selectionPosted = false;
    // The queue may have become shorter since the row was noted, hence the upper bound. The cast
    // relies on LB_Queue having been created as a QueueListView.
    if (m_queueSelection >= 0 && m_queueSelection < m_queue->count())
        static_cast<ferrovane::crawlwindow::QueueListView*>(m_LB_Queue)
            ->followRow(m_queueList->index(m_queueSelection, 0));
    m_queueSelection = -1;
    for (int list = 0; list < 3; ++list) {
        const int row = m_listSelections[list];
        QTableView* view = m_addressViews[list];
        // A list on a page not on view gets its newest row selected when its page is shown.
        if (row < 0 || !view->isVisibleTo(this))
            continue;
        // A row beyond the list's end is not selected, yet it is forgotten below like the others,
        // so it is not tried again. Only a list that is not on view keeps its row.
        if (row < m_addressModels[list]->rowCount())
            view->setCurrentIndex(m_addressModels[list]->index(row, 0));
        m_listSelections[list] = -1;
    }
}
