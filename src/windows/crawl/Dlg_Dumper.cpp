// The crawl window's construction, its crawl state, its content size and title, and the Qt
// events it turns into its own handlers.
#include "windows/crawl/Dlg_Dumper.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>

#include "app/Main.h"
#include "app/Quitting.h"
#include "crawl/CrawlCatalogue.h"
#include "text/Catalogue.h"
#include "platform/widgets/Anchors.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/StartURLBox.h"
#include "windows/results/AddressListModel.h"
#include "app/AsEvent.h"

using ferrovane::asEvent;
using ferrovane::CrawlState;

namespace {
// Qt reads [*] in a window title as the place of its modified mark; the doubled form stands for
// the literal characters.
const QString kTitleMarker = QStringLiteral("[*]");
const QString kEscapedTitleMarker = QStringLiteral("[*][*]");

// The editing keys the Edit menu handles for the start box; the line edit must not take them.
bool isMenuEditingKey(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
           || key->matches(QKeySequence::SelectAll);
}
} // namespace

// A disabled item or one without a shortcut doesn't count, so its keys stay with the line edit.
bool Dlg_Dumper::isEnabledCommandShortcut(const QKeyEvent* key) const
{
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* item : {DumpStart(), DumpPause(), FileExport()})
        if (item && item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == pressed)
            return true;
    return false;
}

// The session and the controls must exist before connectSession ties them to the window. The
// Opening handlers come last, when everything they may touch has been built.
Dlg_Dumper::Dlg_Dumper()
{
    setObjectName(QStringLiteral("Dlg_Dumper"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_session = std::make_unique<CrawlSession>();
    Layout();
    CreateControls();
    connectSession();
    AddMenuHandlers(this);
    // An emptied list (Reset, a start that forgets the addresses) holds nothing exported.
    for (int list = 0; list < 2; ++list) {
        connect(m_addressModels[list], &QAbstractItemModel::rowsRemoved, this,
                [this, list] { m_exportedRows[list] = 0; });
        connect(m_addressModels[list], &QAbstractItemModel::modelReset, this,
                [this, list] { m_exportedRows[list] = 0; });
    }
    // Until this is set, resizing and activation don't reach the window's handlers, so events
    // caused by the construction itself can't run them too early.
    m_built = true;
    // The members' Opening handlers, in creation order, then the window's.
    asEvent([this] { LB_Queue_Opening(); });
    asEvent([this] { DisclosureTriangle1_Opening(); });
    asEvent([this] { CV_ConnectionStatus_Opening(); });
    asEvent([this] { CB_URL_Opening(); });
    asEvent([this] { Canvas2_Opening(); });
    asEvent([this] { Canvas8_Opening(); });
    asEvent([this] { Canvas9_Opening(); });
    asEvent([this] { Canvas7_Opening(); });
    asEvent([this] { LB_AddrList_Bad_Opening(); });
    asEvent([this] { LB_AddrList_Dup_Opening(); });
    asEvent([this] { LB_AddrList_Opening(); });
    Event_Opening();
}

Dlg_Dumper::~Dlg_Dumper()
{
    // Nothing that outlives the window may call back into it; the lists' models report their
    // clearing while the window's children go.
    for (QTableView* list : m_addressViews)
        if (list) {
            QObject::disconnect(list->model(), nullptr, this, nullptr);
            QObject::disconnect(list->selectionModel(), nullptr, this, nullptr);
        }
    // The start box reports its text cleared as it goes, after this window's own part is gone.
    if (m_CB_URL)
        QObject::disconnect(m_CB_URL, nullptr, this, nullptr);
    // Disconnected before it is destroyed, so nothing the session signals while it ends reaches a
    // half-destroyed window.
    QObject::disconnect(m_session.get(), nullptr, this, nullptr);
    m_session.reset();
    dropListRows();
}

ferrovane::CrawlCaptions Dlg_Dumper::crawlCaptions()
{
    return ferrovane::crawlCaptionsFromCatalogue();
}

CrawlState Dlg_Dumper::crawlState() const
{
    return m_session->crawlState();
}

void Dlg_Dumper::setCrawlState(CrawlState state)
{
    m_session->setCrawlState(state);
}

// A visible window asks its central widget. A hidden one may not have been laid out yet, so its
// size is worked out: 640 by 637 with bars of 60 gives 640 by 577.
QSize Dlg_Dumper::contentSize() const
{
    if (isVisible() && centralWidget())
        return centralWidget()->size();
    return QSize(width(), height() - m_barsHeight);
}

void Dlg_Dumper::setContentHeight(int height)
{
    resize(width(), height + m_barsHeight);
    // A hidden window gets its resize events only when it is shown, so the controls are placed at
    // once. A visible one gets there through eventFilter.
    if (!isVisible())
        syncContent();
}

// With bars of 60 the minimum is 600 by 497; in a room of 1024 by 480 it shrinks to 600 by 480.
QSize Dlg_Dumper::minimumBounds() const
{
    return QSize(600, 437 + m_barsHeight).boundedTo(m_room);
}

// Only ever lowers the current minimum size; a larger room given later doesn't raise it here. The
// room is kept because minimumBounds is held to it as well.
void Dlg_Dumper::fitMinimumInto(const QSize& room)
{
    m_room = room;
    setMinimumSize(minimumSize().boundedTo(room));
}

// Undoes the doubling of setTitle, so a text containing [*] comes back as it was given.
QString Dlg_Dumper::title() const
{
    QString text = windowTitle();
    text.replace(kEscapedTitleMarker, kTitleMarker);
    return text;
}

void Dlg_Dumper::setTitle(const QString& text)
{
    QString escaped = text;
    escaped.replace(kTitleMarker, kEscapedTitleMarker);
    setWindowTitle(escaped);
}

// Finds the height the window needs besides its content: if the central widget gets 577 of the
// 637, the bars take 60. The layout is forced because a hidden window doesn't do it by itself. The
// hidden-window sizes and setContentHeight rely on this value, so it has to run before them. The
// window is left at the trial size.
void Dlg_Dumper::measureBars()
{
    resize(640, 437 + 200);
    layout()->invalidate();
    layout()->activate();
    m_barsHeight = height() - centralWidget()->height();
}

// Places the controls for the current content size, then the pages. The order matters: a page
// takes the rectangle of m_PagePanel1, which the first apply may have changed.
void Dlg_Dumper::syncContent()
{
    // A resize can arrive before the controls are created; there is nothing to place then.
    if (!m_LB_Queue)
        return;
    if (!isVisible()) {
        layout()->invalidate();
        layout()->activate();
    }
    m_anchors->apply(contentSize());
    // Entry i of m_pageAnchors belongs to page i of the panel, so both must be filled in the same
    // order.
    for (int i = 0; i < m_pageAnchors.size(); ++i) {
        QWidget* page = m_PagePanel1->widget(i);
        // A stacked widget sizes only its current page, so the hidden ones are sized here too.
        page->setGeometry(m_PagePanel1->rect());
        m_pageAnchors[i]->apply(page->size());
    }
    // Runs last, so the handler sees every control in its new place.
    if (m_built)
        Event_Resized();
}

// Only numbers from 1 on have an entry of their own in the list; a window without such a number
// uses the untitled item.
cWindowMenuItem* Dlg_Dumper::windowMenuItem() const
{
    if (WindowNumber >= 1)
        return App().WindowMenuItem.at(int(WindowNumber));
    return WindowMenuUntitled(-1);
}

void Dlg_Dumper::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && m_built) {
        if (isActiveWindow())
            Event_Activated();
        else
            Event_Deactivated();
        // Evaluated after the activation handler, so the menu reflects what that handler changed.
        asEvent([] { Menu::instance().evaluate(); });
    }
    QMainWindow::changeEvent(event);
}

void Dlg_Dumper::closeEvent(QCloseEvent* event)
{
    // Once m_closed is set, a further close event is accepted without a second question or a
    // second Event_Closing.
    if (!m_closed) {
        // The question runs an event loop: the session may end meanwhile, and then the window
        // closes whatever the answer.
        const QPointer<Dlg_Dumper> self(this);
        const bool close = asEvent([this] { return mayClose(); });
        // The pointer is tested first: if the window was deleted during the question, reading
        // m_closed would touch freed memory.
        if (!self || m_closed)
            return;
        // When the program quits without questions, a refusal doesn't keep the window open.
        if (!close && !ferrovane::quittingWithoutQuestions()) {
            event->ignore();
            return;
        }
        // Set before the handler, so a close requested from inside it doesn't ask again.
        m_closed = true;
        asEvent([this] { Event_Closing(); });
    }
    event->accept();
}

// Tells whether a drop carries usable text; a null firstLine only asks. Web addresses pass, while
// a single local file among the URLs rejects the whole drop. On false, firstLine stays untouched.
bool Dlg_Dumper::dropText(const QMimeData* item, QString* firstLine)
{
    if (!item || !item->hasText())
        return false;
    // File managers offer the paths of dropped files as text too: those are not start text.
    if (item->hasUrls())
        for (const QUrl& url : item->urls())
            if (url.isLocalFile())
                return false;
    if (firstLine) {
        const QString text = item->text();
        // Only the part before the first newline counts: "a", a newline, "b" gives "a". Text
        // without a newline is taken whole.
        const qsizetype end = text.indexOf(u'\n');
        *firstLine = end < 0 ? text : text.left(end);
    }
    return true;
}

void Dlg_Dumper::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropText(event->mimeData(), nullptr))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again while the drag moves, so the same test has to give the same answer here.
void Dlg_Dumper::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropText(event->mimeData(), nullptr))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Dlg_Dumper::dropEvent(QDropEvent* event)
{
    asEvent([&] { Event_DropObject(event->mimeData(), event->dropAction()); });
    event->acceptProposedAction();
}

QMenu* Dlg_Dumper::createPopupMenu()
{
    // The toolbar stays: no menu that hides it.
    return nullptr;
}

// Handles the events of the widgets this window watches. Returning true keeps an event from the
// widget, and false lets the widget handle it as well.
bool Dlg_Dumper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == centralWidget()) {
        if (type == QEvent::Resize && m_built) {
            // The old value is kept and put back, so a resize inside another one doesn't clear the
            // flag while the outer one is still running.
            const bool nested = m_inResizeEvent;
            m_inResizeEvent = true;
            asEvent([this] { syncContent(); });
            m_inResizeEvent = nested;
        }
        return false;
    }
    if (watched == m_CB_URL) {
        switch (type) {
        case QEvent::FocusIn:
            // A popup such as the drop-down list takes the focus and gives it back with this
            // reason; that is no real entering or leaving of the box.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                asEvent([this] { CB_URL_FocusReceived(); });
            break;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                asEvent([this] { CB_URL_FocusLost(); });
            break;
        case QEvent::ShortcutOverride: {
            // Undo and Select All belong to the Edit menu, which knows the window's undo text;
            // the Start, Pause and Export keys win over the line edit's own (Ctrl+K deletes to the
            // end).
            auto* key = static_cast<QKeyEvent*>(event);
            if (isMenuEditingKey(key) || isEnabledCommandShortcut(key)) {
                // An ignored override lets Qt go on to the matching menu shortcut, and returning
                // true keeps the line edit from claiming the key first.
                event->ignore();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Also swallowed as a plain key press, which is how the key arrives when no shortcut
            // took it.
            if (isMenuEditingKey(key))
                return true;
            QString text = key->text();
            // Both Return keys reach the handler as character 13, whatever text the event carries.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                text = QString(QChar(13));
            // Keys without text, such as the arrows, skip the handler. When it returns true the
            // character isn't typed.
            if (!text.isEmpty() && asEvent([&] { return CB_URL_KeyDown(text); }))
                return true;
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (m_CB_URL && watched == m_CB_URL->lineEdit()) {
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            // The enter event derives from the move event, so one cast serves both.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (dropText(drag->mimeData(), nullptr))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Used up in either case, so the line edit never applies its own rules for dropped
            // text.
            return true;
        }
        if (type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            asEvent([&] { CB_URL_DropObject(drop->mimeData(), drop->dropAction()); });
            drop->acceptProposedAction();
            return true;
        }
        return false;
    }
    if (watched == m_Canvas2 && type == QEvent::KeyPress) {
        // The keys that open a drop-down list open the crawl-mode menu, under the selector.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return
                           || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down
                           || key->key() == Qt::Key_F4;
        // Ctrl with one of these keys is left to others; Shift and Alt don't matter.
        if (opens && !(key->modifiers() & Qt::ControlModifier)) {
            // The selector's bottom left corner on the screen, where the menu opens.
            const QPoint below = m_Canvas2->mapToGlobal(QPoint(0, m_Canvas2->height()));
            asEvent([&] { chooseCrawlMode(below); });
            return true;
        }
        return false;
    }
    if (watched == m_CK_Auth) {
        // A click only ticks the box: the press is taken over, the release sets the value.
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() == Qt::LeftButton) {
                const QPoint p = mouse->position().toPoint();
                // The handler decides whether the press is taken over. If it declines, the flag
                // stays false and the box gets the press, the moves and the release as usual.
                m_authPressed = asEvent([&] { return CK_Auth_MouseDown(p.x(), p.y()); });
                if (m_authPressed)
                    return true;
            }
            break;
        case QEvent::MouseMove:
            // Moves are held back during a press that was taken over, as the box never saw that
            // press.
            return m_authPressed;
        case QEvent::MouseButtonRelease:
            if (auto* mouse = static_cast<QMouseEvent*>(event);
                m_authPressed && mouse->button() == Qt::LeftButton) {
                // Cleared before the handler, so events arriving while it runs don't find the
                // press still open.
                m_authPressed = false;
                const QPoint p = mouse->position().toPoint();
                asEvent([&] { CK_Auth_MouseUp(p.x(), p.y()); });
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}
