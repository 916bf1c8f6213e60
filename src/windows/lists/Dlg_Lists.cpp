/*
 * Builds the single URL-lists window and ties its table, toolbar, menu commands and window events
 * to their handlers. The constructor does it all in order: layout and controls, then the menu
 * handlers, then the opening steps, which restore the remembered state and load the rows. After
 * that the handlers work on one shared row model, and leaving or closing the window saves it.
 * Signals, menu commands and window events reach their handlers through asEvent.
 */
#include "windows/lists/Dlg_Lists.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>

#include "app/Main.h"
#include "text/Catalogue.h"
#include "text/widgets/moToolboxWidgets.h"
#include "platform/widgets/Anchors.h"
#include "windows/results/CrawlWindowLink.h"
#include "app/AsEvent.h"
#include "platform/widgets/Fonts.h"

using ferrovane::asEvent;

namespace {

// A QPointer, because the window deletes itself on closing: the pointer then reads null, and the
// next call of Dlg_Lists() builds a new window.
QPointer<class Dlg_Lists> g_instance;

} // namespace

// The order matters: the opening steps look the controls up by object name, so the controls must
// exist by then.
Dlg_Lists::Dlg_Lists()
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    ToolbarLists_Opening();
    LB_Addresses_Opening();
    Event_Opening();
}

Dlg_Lists::~Dlg_Lists() = default;

void Dlg_Lists::Layout()
{
    setWindowTitle(GenericStrings::kLists());
    setObjectName(QStringLiteral("Dlg_Lists"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setMenuBar(Menu::instance().createMenuBar(this));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    // The design's size is the content's: 450 by 350, no smaller.
    content->setMinimumSize(450, 350);
    content->resize(450, 350);
    setCentralWidget(content);
}

void Dlg_Lists::CreateControls()
{
    _CreateControls0();
    // The window is as large as its content's design size, and its minimum.
    resize(minimumSizeHint());
    setMinimumSize(minimumSizeHint());
    setMaximumSize(32000, 32000);
}

void Dlg_Lists::_CreateControls0()
{
    auto* toolbar = new Toolbar_Lists(this);
    toolbar->setObjectName(QStringLiteral("ToolbarLists"));
    addToolBar(Qt::TopToolBarArea, toolbar);
    connect(toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* item) { asEvent([&] { ToolbarLists_Pressed(item); }); });

    QWidget* content = centralWidget();
    auto* separator = new QFrame(content);
    separator->setObjectName(QStringLiteral("ToolbarSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setGeometry(1068, -19, 40, 21);
    separator->setVisible(false);

    m_rows = new ferrovane::UrlListModel(this);
    auto* list = new ferrovane::UrlListView(content);
    list->setObjectName(QStringLiteral("LB_Addresses"));
    // The window's only list: its title names it.
    list->setAccessibleName(GenericStrings::kLists());
    auto* anchors = new ferrovane::Anchors(content, QSize(450, 350));
    using Edge = ferrovane::Anchors::Edge;
    // The rectangle is given in the 450 by 350 design size and leaves 14 pixels free below the
    // list; naming all four edges ties the list to the content's size.
    anchors->add(list, QRect(0, 0, 450, 336), Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);
    list->setModel(m_rows);
    list->setFont(ferrovane::smallSystemFont());
    list->verticalHeader()->setVisible(false);
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is 20 pixels high. The fixed offsets in LB_Addresses_PaintCellText fit this
    // height, and LB_Addresses_CellPressed reads it back to bound the arrow's area.
    list->verticalHeader()->setDefaultSectionSize(20);
    list->horizontalHeader()->setVisible(true);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setSectionsMovable(false);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setSectionsClickable(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setFrameShape(QFrame::StyledPanel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setDragEnabled(false);
    // Drops are taken but no drag starts here, so rows cannot be dragged into another order.
    list->setDragDropMode(QAbstractItemView::DropOnly);
    list->setDropIndicatorShown(false);
    list->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the list for the toolbar, as in every other window; the arrows move in it.
    list->setTabKeyNavigation(false);
    list->applyColumnWidths();

    ferrovane::UrlListDelegate* cells = list->urlDelegate();
    cells->paintBackground = [this](QPainter& g, const QStyleOptionViewItem& cell, const QModelIndex& index) {
        return LB_Addresses_PaintCellBackground(g, index.row(), index.column(), cell);
    };
    cells->paintText = [this](QPainter& g, QStyleOptionViewItem& cell, const QModelIndex& index) {
        return LB_Addresses_PaintCellText(g, index.row(), index.column(), cell);
    };
    list->onCellPressed = [this](int row, int column, int x, int y) {
        return LB_Addresses_CellPressed(row, column, x, y);
    };
    list->onDoublePressed = [this] { LB_Addresses_DoublePressed(); };
    list->onDrop = [this](const QMimeData* data) { LB_Addresses_DropObject(data); };
    // The keys remove the selected rows as the toolbar's Delete does, with its question.
    list->onDeletePressed = [this] {
        if (!selectedRows().isEmpty())
            DeleteSelection();
    };
    // setModel creates the selection model for these rows, so this connection has to come after
    // it.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { asEvent([this] { LB_Addresses_SelectionChanged(); }); });
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { asEvent([&] { headerPressed(column); }); });
}

// Found by the object name set in _CreateControls0, so the two texts must agree; a name that
// differs gives null. The two lookups below work the same way.
Toolbar_Lists* Dlg_Lists::ToolbarLists() const
{
    return findChild<Toolbar_Lists*>(QStringLiteral("ToolbarLists"));
}

QFrame* Dlg_Lists::ToolbarSeparator() const
{
    return findChild<QFrame*>(QStringLiteral("ToolbarSeparator"));
}

ferrovane::UrlListView* Dlg_Lists::LB_Addresses() const
{
    return findChild<ferrovane::UrlListView*>(QStringLiteral("LB_Addresses"));
}

// Handlers are keyed by the name that menuAction receives, so a further menu command of this
// window needs an entry here.
void Dlg_Lists::AddMenuHandlers()
{
    m_menuHandlers.insert(QStringLiteral("EditSelectAllMenu"),
                          [this] { return _EditSelectAllMenu_Action(); });
    m_menuHandlers.insert(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

// Passes on the handler's own answer; a name without an entry does nothing and returns false.
bool Dlg_Lists::menuAction(const QString& name)
{
    bool handled = false;
    if (const auto handler = m_menuHandlers.value(name))
        asEvent([&] { handled = handler(); });
    return handled;
}

void Dlg_Lists::Event_Opening()
{
    // No row is selected yet; LB_Addresses_SelectionChanged enables these three buttons once one
    // is.
    Toolbar_Lists* toolbar = ToolbarLists();
    toolbar->EditButton->setEnabled(false);
    toolbar->DeleteButton->setEnabled(false);
    toolbar->DuplicateButton->setEnabled(false);
    // Nothing in the stored state may keep the rows from loading: a later save would store
    // them empty.
    asEvent([this] { Interface_RestoreState(); });
    ParentWindow = ferrovane::crawlwindow::parentWindow();
    // A load that fails leaves the window open and unloaded, so it never saves.
    asEvent([this] { LoadList(); });
}

// The editing methods change only the model, so leaving the window is what stores their work.
void Dlg_Lists::Event_Deactivated()
{
    SaveList();
}

void Dlg_Lists::Event_Closing()
{
    Interface_SaveState();
    SaveList();
}

void Dlg_Lists::Event_MenuBarSelected()
{
    FileClose()->setEnabled(true);
    // Depends on the widget that has the focus, the same one that _EditSelectAllMenu_Action acts
    // on when the command is chosen.
    moToolbox::Interface_Control_SelectAll_Enable(focusWidget(), EditSelectAllMenu());
}

bool Dlg_Lists::_EditSelectAllMenu_Action()
{
    moToolbox::Interface_Control_SelectAll(focusWidget());
    return true;
}

bool Dlg_Lists::_FileClose_Action()
{
    // close() runs closeEvent, and with it the saving, before it returns; the window object itself
    // is deleted later, from the event loop.
    close();
    return false;
}

void Dlg_Lists::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // ActivationChange arrives when the window gains activation as well as when it loses it,
        // so isActiveWindow tells the two apart. Once closing has begun, m_closed keeps a late
        // deactivation from saving again.
        if (!isActiveWindow() && !m_closed)
            asEvent([this] { Event_Deactivated(); });
        asEvent([] { Menu::instance().evaluate(); });
    }
    QMainWindow::changeEvent(event);
}

void Dlg_Lists::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        // Set before Event_Closing runs, so that a close or deactivation arriving during the save
        // does not start another one.
        m_closed = true;
        asEvent([this] { Event_Closing(); });
    }
    event->accept();
}

// The function has the same name as the class and hides it from here on, so the type must be
// written with the word class in front.
class Dlg_Lists* Dlg_Lists()
{
    if (!g_instance)
        g_instance = new class Dlg_Lists();
    return g_instance;
}

namespace ferrovane::urllists {

void showListsWindow()
{
    class Dlg_Lists* window = Dlg_Lists();
    // A window that is already open may be minimized or lie behind others, so showing it is
    // followed by raising and activating it.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace ferrovane::urllists
