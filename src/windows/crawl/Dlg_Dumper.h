// The crawl window: one instance per open crawl window, the home of one crawl at a time. It holds
// one crawl session (crawl/CrawlSession.h), forwards the user's commands to it and shows what it
// publishes; its own are the form, the start box, the result lists and the window's choices.
//
// The members are defined in files by topic: the state and the Qt event plumbing
// (Dlg_Dumper.cpp), the form (Dlg_Dumper_Form.cpp), opening, closing and drops
// (Dlg_Dumper_Opening.cpp), folding and resizing (Dlg_Dumper_Resize.cpp), the start-URL box and
// the crawl mode (Dlg_Dumper_StartBox.cpp), the menus (Dlg_Dumper_Menus.cpp), the toolbar
// actions (Dlg_Dumper_Toolbar.cpp), the queue display (Dlg_Dumper_Queue.cpp), the status
// controls (Dlg_Dumper_Status.cpp), activation and the snapshot (Dlg_Dumper_Activation.cpp), the
// session's commands and what it publishes (Dlg_Dumper_Crawl.cpp); the result lists, Reset and
// Export and the URL history are in Dlg_Dumper_Results.cpp, over windows/results/, windows/export/ and
// windows/starturl/.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "app/Menu.h"
#include "base/Table2D.h"
#include "crawl/CrawlSession.h"
#include "windows/export/core/AddressRow.h"

class QAbstractItemModel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QKeyEvent;
class QMimeData;
class QPainter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeView;

class HTTP_InterfaceHandler;
class Toolbar_Main;

namespace ferrovane {
class AddressListModel;
class Anchors;
class Canvas;
class QueueModel;
struct Picture;
namespace crawlwindow {
using ferrovane::Anchors;
using ferrovane::Canvas;
class QueueListModel;
class StartURLBox;
} // namespace crawlwindow
} // namespace ferrovane

class Dlg_Dumper : public QMainWindow, public MenuClient {
    Q_OBJECT
public:
    Dlg_Dumper();
    ~Dlg_Dumper() override;

    // The crawl this window shows: it owns the queue, the pool, the settings snapshot, the
    // status flags and the counters.
    CrawlSession& session() const { return *m_session; }

    // User-interface state.
    QPointer<QComboBox> FocusedControl;
    QString Undo_Buffer;
    qint64 FullHeight = 0;
    qint64 WindowNumber = 0;

    // The crawl state, the session's; the window shows it in Push_Start's caption.
    ferrovane::CrawlState crawlState() const;
    void setCrawlState(ferrovane::CrawlState state);
    static ferrovane::CrawlCaptions crawlCaptions();

    // Window bounds. The form's sizes are those of the content below the menu bar and the
    // toolbar; the window's bounds include both bars.
    QSize contentSize() const;
    void setContentHeight(int height);
    // The bars' height above the content.
    int barsHeight() const { return m_barsHeight; }
    // The smallest bounds the user may give the window (only the fold goes below), never more
    // than the screen it is on has room for.
    QSize minimumBounds() const;
    void fitMinimumInto(const QSize& room);

    // The title without Qt's "[*]" marker escape; setTitle shows any text as it stands.
    QString title() const;
    void setTitle(const QString& text);

    // Form building.
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();

    // Member accessors.
    HTTP_InterfaceHandler& InterfaceHandler() const;
    QProgressBar* ProgressBar1() const { return m_ProgressBar1; }
    QLabel* StaticCurrentRate() const { return m_StaticCurrentRate; }
    QLabel* StaticTiempo() const { return m_StaticTiempo; }
    QLabel* StaticRate() const { return m_StaticRate; }
    QLabel* ST_ConnectionStatus() const { return m_ST_ConnectionStatus; }
    QLabel* StaticText6() const { return m_StaticText6; }
    QLabel* StaticText8() const { return m_StaticText8; }
    QLabel* StaticText4() const { return m_StaticText4; }
    QLabel* StaticText9() const { return m_StaticText9; }
    QLabel* StaticText5() const { return m_StaticText5; }
    QPushButton* Push_Start() const { return m_Push_Start; }
    QLabel* ST_GeneralStatus() const { return m_ST_GeneralStatus; }
    QLabel* StaticText1() const { return m_StaticText1; }
    ferrovane::crawlwindow::Canvas* Canvas1() const { return m_Canvas1; }
    QLabel* ED_Errors() const { return m_ED_Errors; }
    QTreeView* LB_Queue() const { return m_LB_Queue; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QToolButton* DisclosureTriangle1() const { return m_DisclosureTriangle1; }
    QLabel* StaticText3() const { return m_StaticText3; }
    QCheckBox* CK_Auth() const { return m_CK_Auth; }
    ferrovane::crawlwindow::Canvas* CV_ConnectionStatus() const { return m_CV_ConnectionStatus; }
    QTimer* Timer_DoEvents() const { return m_Timer_DoEvents; }
    QLabel* ST_DownloadCount() const { return m_ST_DownloadCount; }
    QComboBox* CB_URL() const;
    Toolbar_Main* ToolbarMain() const { return m_ToolbarMain; }
    ferrovane::crawlwindow::Canvas* Canvas2() const { return m_Canvas2; }
    ferrovane::crawlwindow::Canvas* Canvas3() const { return m_Canvas3; }
    QLabel* StaticText10() const { return m_StaticText10; }
    ferrovane::crawlwindow::Canvas* CV_Secure() const { return m_CV_Secure; }
    QLabel* StaticText11() const { return m_StaticText11; }
    QLabel* StaticText21() const { return m_StaticText21; }
    QLabel* StaticText41() const { return m_StaticText41; }
    ferrovane::crawlwindow::Canvas* Canvas8() const { return m_Canvas8; }
    ferrovane::crawlwindow::Canvas* Canvas9() const { return m_Canvas9; }
    QLabel* StaticText7() const { return m_StaticText7; }
    QLabel* ST_Duplicates() const { return m_ST_Duplicates; }
    QLabel* ST_BadMails() const { return m_ST_BadMails; }
    QLabel* ST_GoodMails() const { return m_ST_GoodMails; }
    ferrovane::crawlwindow::Canvas* Canvas7() const { return m_Canvas7; }
    QRadioButton* RB_Valid() const { return m_RB_Valid; }
    QRadioButton* RB_Bad() const { return m_RB_Bad; }
    QRadioButton* RB_Dup() const { return m_RB_Dup; }
    QStackedWidget* PagePanel1() const { return m_PagePanel1; }
    QTableView* LB_AddrList_Bad() const { return m_LB_AddrList_Bad; }
    QTableView* LB_AddrList_Dup() const { return m_LB_AddrList_Dup; }
    QTableView* LB_AddrList() const { return m_LB_AddrList; }

    // The work queue shown by LB_Queue.
    ferrovane::QueueModel& queue() const { return *m_queue; }

    // Control handlers. Paint handlers get a painter whose origin is the cell's top-left corner.
    void Push_Start_Pressed();
    bool LB_Queue_PaintCellText(QPainter& g, const QSize& cell, qint64 row, qint64 column, qint64 x,
                                qint64 y);
    bool LB_Queue_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64 column);
    // The Command key is Ctrl here; the modifiers are those of the double-click.
    void LB_Queue_DoublePressed(Qt::KeyboardModifiers modifiers);
    void LB_Queue_Opening();
    void DisclosureTriangle1_Opening();
    void DisclosureTriangle1_ValueChanged();
    void CK_Auth_ValueChanged();
    bool CK_Auth_MouseDown(qint64 x, qint64 y);
    void CK_Auth_MouseUp(qint64 x, qint64 y);
    void CV_ConnectionStatus_Opening();
    void Timer_DoEvents_Action();
    void CB_URL_DropObject(const QMimeData* item, Qt::DropAction action);
    void CB_URL_FocusReceived();
    void CB_URL_FocusLost();
    void CB_URL_SelectionChanged();
    void CB_URL_Opening();
    bool CB_URL_KeyDown(const QString& key);
    void CB_URL_TextChanged();
    void ToolbarMain_Pressed(QAction* item);
    void Canvas2_Opening();
    bool Canvas2_MouseDown(qint64 x, qint64 y);
    void Canvas8_Paint(QPainter& g);
    void Canvas8_Opening();
    void Canvas9_Paint(QPainter& g);
    void Canvas9_Opening();
    void Canvas7_Paint(QPainter& g);
    void Canvas7_Opening();
    void RB_Valid_ValueChanged();
    void RB_Bad_ValueChanged();
    void RB_Dup_ValueChanged();
    void PagePanel1_PanelChanged();
    void Interface_EnableExportButton();
    bool LB_AddrList_Bad_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64 column);
    bool LB_AddrList_Bad_PaintCellText(QPainter& g, const QSize& cell, qint64 row, qint64 column, qint64 x,
                                       qint64 y);
    void LB_AddrList_Bad_Opening();
    void LB_AddrList_Bad_SelectionChanged();
    bool LB_AddrList_Dup_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64 column);
    bool LB_AddrList_Dup_PaintCellText(QPainter& g, const QSize& cell, qint64 row, qint64 column, qint64 x,
                                       qint64 y);
    void LB_AddrList_Dup_SelectionChanged();
    void LB_AddrList_Dup_Opening();
    bool LB_AddrList_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64 column);
    bool LB_AddrList_PaintCellText(QPainter& g, const QSize& cell, qint64 row, qint64 column, qint64 x,
                                   qint64 y);
    void LB_AddrList_Opening();
    void LB_AddrList_SelectionChanged();

    // Menu-item accessors: the item of the shared menu bar, or null when it has none of that name.
    QAction* HelpMenu() const;
    QAction* AppleCheckForUpdatesMenu() const;
    QAction* AppleAboutMenu() const;
    QAction* UntitledMenu0() const;
    QAction* HelpSupportMenu() const;
    QAction* HelpHomePageMenu() const;
    QAction* UntitledMenu1() const;
    QAction* HelpWhatsNewMenu() const;
    QAction* HelpAppMenu() const;
    QAction* WindowMenu() const;
    // index -1: the template item itself.
    cWindowMenuItem* WindowMenuUntitled(qint64 index) const;
    QAction* ConnectMenu() const;
    QAction* DumpStart() const;
    QAction* DumpPause() const;
    QAction* EditMenu() const;
    QAction* EditPreferences() const;
    QAction* UntitledMenu3() const;
    QAction* EditSelectAllMenu() const;
    QAction* UntitledMenu4() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* UntitledMenu5() const;
    QAction* EditUndo() const;
    QAction* FileMenu() const;
    QAction* FileQuit() const;
    QAction* UntitledMenu6() const;
    QAction* FileClose() const;
    QAction* FileNew() const;
    // The toolbar's commands in the menus.
    QAction* FileExport() const;
    QAction* EditLists() const;
    QAction* DumpReset() const;

    // Binds object's handlers of its six menu items and of the toolbar's commands in the menus.
    void AddMenuHandlers(Dlg_Dumper* object);

    // Window events.
    void Event_Deactivated();
    void Event_Activated();
    void Event_Resized();
    void Event_Closing();
    void Event_MenuBarSelected() override;
    void Event_Opening();
    void Event_DropObject(const QMimeData* item, Qt::DropAction action);

    // Menu actions; each returns false, so the application's handlers run too.
    bool _DumpStart_Action();
    bool _FileClose_Action();
    bool _EditSelectAllMenu_Action();
    bool _EditUndo_Action();
    bool _EditPreferences_Action();
    bool _DumpPause_Action();
    // Export, Lists and Reset: what their toolbar items do.
    bool _FileExport_Action();
    bool _EditLists_Action();
    bool _DumpReset_Action();

    // Methods. The crawl commands go to the session; the icon of Dump_Finish is shown as it is.
    void Dump_Finish(const QString& message, const QPixmap& icon);
    // resetAddresses: the start button was clicked with Ctrl held, which also forgets the
    // addresses earlier crawls of this window filed; no keyboard start does.
    void Dump_Start(bool resetAddresses = false);
    void URLHistory_Add(const QString& url);
    void ShowList(bool show);
    void URLHistory_Load();
    void Dump_Cancel();
    void Dump_Pause();
    void List_Reset();
    // True when the export wrote its file.
    bool List_Export();
    // The valid and bad addresses the window holds that no export has written (rows waiting
    // for the next frame included); duplicates repeat addresses of those lists.
    qint64 unexportedAddresses() const;

    // While a crawl runs the window shows it in frames, about ten a second: the queue list's new
    // rows and changed cells, the address rows and the selections of the newest rows, then one
    // repaint. Off, everything waiting is shown at once.
    void Interface_SetPaced(bool paced);
    bool isPaced() const { return m_paced; }
    void Interface_ShowFrame();

    // MenuClient: runs the handler bound to the item, if any.
    bool menuAction(const QString& name) override;

    // The window's Window-menu item by its number: the template item for window 0.
    cWindowMenuItem* windowMenuItem() const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Interface_SelectDumpType();
    // The crawl-mode menu, opened at a point on the screen by the mouse or the keyboard.
    void chooseCrawlMode(const QPoint& at);
    // A key that is the shortcut of an enabled Start, Pause or Export item, which win over the
    // start box's own keys.
    bool isEnabledCommandShortcut(const QKeyEvent* key) const;
    // Stops a crawl that is still on when the window closes (see Event_Closing).
    void stopCrawlForClosing();
    // A window that holds addresses never exported asks before it closes, as a document with
    // unsaved changes does: true when it may close (exported, or the user lets them go).
    bool mayClose();
    // Measures the bars and applies the content size to the controls and the resize rule, also
    // while the window is hidden (a hidden window gets no resize events).
    void syncContent();
    void measureBars();
    // The first line of a drop's text, when the drop carries usable text.
    static bool dropText(const QMimeData* item, QString* firstLine);
    // The snapshot of the application's crawl settings, taken while idle.
    void takeSettingsSnapshot();
    void takeSettingsSnapshotWhileIdle();
    // Push_Start's caption reads the idle state.
    bool isIdleCaption() const;

    // The window's side of its session (Dlg_Dumper_Crawl.cpp): the wiring, and the display of
    // what the session publishes.
    void connectSession();
    void showCrawlState(ferrovane::CrawlState state);
    void showText(ferrovane::CrawlText which, const QString& text);
    void applyText(ferrovane::CrawlText which, const QString& text);
    // Texts, counters and the bar that wait for the next frame: while a crawl is paced, the first of each
    // in a frame shows at once and the last waits for the frame.
    void flushTexts();
    void showPicture(ferrovane::CrawlPicture which, const QPixmap& picture);
    // The bar's value is paced as the texts are (a busy crawl turns it busy and back on nearly
    // every page); whether it shows is not.
    void showProgressBar(bool visible, const ferrovane::ProgressBarState& bar);
    void applyProgressBar(const ferrovane::ProgressBarState& bar);
    void showAddressCounters();
    void applyAddressCounters();
    void showFiledAddresses(const QList<ferrovane::FiledAddress>& addresses);
    void signalCrawlEnd();
    // Selecting a row scrolls its list, which lays out every row: the rows the events select are
    // selected a moment later, once for all the events of that moment.
    void selectQueueRow(int row);
    void selectListRow(int list, int row);
    void postSelections();
    void applySelections();
    // While a crawl runs the address rows are filed unshown and go into their lists together at
    // the window's next frame, one insertion per list and frame.
    void addListRow(int list, const ferrovane::AddressRow& row);
    void flushListRows();
    void dropListRows();
    // Per list (valid, bad, duplicate, by page): its view, its rows (the three over one store of
    // filed rows) and the row to select (-1: none).
    QTableView* m_addressViews[3] = {};
    ferrovane::AddressListModel* m_addressModels[3] = {};
    int m_listSelections[3] = {-1, -1, -1};
    int m_queueSelection = -1;
    bool m_selectionPosted = false;
    // Per list (valid, bad): the rows its last export wrote.
    qint64 m_exportedRows[2] = {0, 0};
    std::unique_ptr<CrawlSession> m_session;

    // Members of the form.
    QProgressBar* m_ProgressBar1 = nullptr;
    QLabel* m_StaticCurrentRate = nullptr;
    QLabel* m_StaticTiempo = nullptr;
    QLabel* m_StaticRate = nullptr;
    QLabel* m_ST_ConnectionStatus = nullptr;
    QLabel* m_StaticText6 = nullptr;
    QLabel* m_StaticText8 = nullptr;
    QLabel* m_StaticText4 = nullptr;
    QLabel* m_StaticText9 = nullptr;
    QLabel* m_StaticText5 = nullptr;
    QPushButton* m_Push_Start = nullptr;
    QLabel* m_ST_GeneralStatus = nullptr;
    QLabel* m_StaticText1 = nullptr;
    ferrovane::crawlwindow::Canvas* m_Canvas1 = nullptr;
    QLabel* m_ED_Errors = nullptr;
    QTreeView* m_LB_Queue = nullptr;
    QLabel* m_StaticText2 = nullptr;
    QToolButton* m_DisclosureTriangle1 = nullptr;
    QLabel* m_StaticText3 = nullptr;
    QCheckBox* m_CK_Auth = nullptr;
    ferrovane::crawlwindow::Canvas* m_CV_ConnectionStatus = nullptr;
    QTimer* m_Timer_DoEvents = nullptr;
    QLabel* m_ST_DownloadCount = nullptr;
    ferrovane::crawlwindow::StartURLBox* m_CB_URL = nullptr;
    Toolbar_Main* m_ToolbarMain = nullptr;
    ferrovane::crawlwindow::Canvas* m_Canvas2 = nullptr;
    ferrovane::crawlwindow::Canvas* m_Canvas3 = nullptr;
    QLabel* m_StaticText10 = nullptr;
    ferrovane::crawlwindow::Canvas* m_CV_Secure = nullptr;
    QLabel* m_StaticText11 = nullptr;
    QLabel* m_StaticText21 = nullptr;
    QLabel* m_StaticText41 = nullptr;
    ferrovane::crawlwindow::Canvas* m_Canvas8 = nullptr;
    ferrovane::crawlwindow::Canvas* m_Canvas9 = nullptr;
    QLabel* m_StaticText7 = nullptr;
    QLabel* m_ST_Duplicates = nullptr;
    QLabel* m_ST_BadMails = nullptr;
    QLabel* m_ST_GoodMails = nullptr;
    ferrovane::crawlwindow::Canvas* m_Canvas7 = nullptr;
    QRadioButton* m_RB_Valid = nullptr;
    QRadioButton* m_RB_Bad = nullptr;
    QRadioButton* m_RB_Dup = nullptr;
    QStackedWidget* m_PagePanel1 = nullptr;
    QTableView* m_LB_AddrList_Bad = nullptr;
    QTableView* m_LB_AddrList_Dup = nullptr;
    QTableView* m_LB_AddrList = nullptr;

    QButtonGroup* m_resultsGroup = nullptr;
    ferrovane::QueueModel* m_queue = nullptr;
    ferrovane::crawlwindow::QueueListModel* m_queueList = nullptr;
    // Owned by the content widget and by the pages of PagePanel1.
    ferrovane::crawlwindow::Anchors* m_anchors = nullptr;
    QList<ferrovane::crawlwindow::Anchors*> m_pageAnchors;
    QHash<QString, std::function<bool()>> m_menuHandlers;
    int m_barsHeight = 0;
    QSize m_room = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    bool m_built = false;
    bool m_closed = false;
    bool m_authPressed = false;
    bool m_inResizeEvent = false;
    // The frames of a running crawl (Dlg_Dumper_Pace.cpp).
    QTimer* m_frameTimer = nullptr;
    bool m_paced = false;
    bool m_repaintWaiting = false;
    // While paced, the first update of a label in a frame shows at once and the last one waits
    // for the frame.
    struct FrameGate {
        bool shown = false;
        bool waiting = false;
        // True when the update shows now; false when it waits.
        bool admit(bool paced)
        {
            waiting = paced && shown;
            if (!waiting)
                shown = paced;
            return !waiting;
        }
    };
    std::array<FrameGate, ferrovane::kCrawlTextCount> m_textGates;
    std::array<QString, ferrovane::kCrawlTextCount> m_textsWaiting;
    FrameGate m_countersGate;
    FrameGate m_barGate;
    ferrovane::ProgressBarState m_barWaiting;
    bool m_inFrameRepaint = false;
};
