// The preferences window's frame: its single instance, design values, toolbar, the control
// accessors, the Factory Settings width, closing and the Select All menu item.
#include "windows/preferences/Dlg_Prefs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>

#include "base/Failure.h"
#include "text/Catalogue.h"
#include "text/widgets/moToolboxWidgets.h"
#include "windows/preferences/FormControls.h"
#include "windows/preferences/PrefsPlatform.h"

using ferrovane::asEvent;
using ferrovane::prefs::ListBox;

namespace {
// Size of the area the controls are placed in, toolbar excluded. Layout adds the toolbar's own
// height on top, so the two numbers hold whatever that height turns out to be.
constexpr int kContentWidth = 466;
constexpr int kContentHeight = 426;
} // namespace

// The pointer is assigned only once the constructor has returned, and the constructor already runs
// the opening handlers. Code reached from those handlers must work on this object: a call to
// instance() there would begin building a second window.
Dlg_Prefs* Dlg_Prefs::instance()
{
    if (s_instance && !s_instance->m_closed)
        return s_instance;
    s_instance = new Dlg_Prefs();
    return s_instance;
}

Dlg_Prefs* Dlg_Prefs::openInstance()
{
    // The QPointer turns null by itself when the window is destroyed, so a stale address is not
    // returned even if deletion did not go through Close.
    return s_instance && !s_instance->m_closed ? s_instance.data() : nullptr;
}

// The order of the calls matters. Layout makes the containers, CreateControls must have filled
// m_controls before any opening handler uses an accessor, since accessors throw for a name that is
// not registered, and Event_Opening comes last so that it finds each control already opened. The
// window has no parent, so its lifetime is ended by Close.
Dlg_Prefs::Dlg_Prefs()
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Dlg_Prefs"));
    Layout();
    CreateControls();
    AttachHandlers();
    OrderTabs();
    AddMenuHandlers();
    RunOpeningHandlers();
    asEvent([this] { Event_Opening(); });
}

Dlg_Prefs::~Dlg_Prefs() = default;

void Dlg_Prefs::Layout()
{
    setWindowTitle(kStandardButtons::kPreferencesBtn());
    // Set before the first show, because Qt applies a change of modality only when a window is
    // next shown. It blocks the application's other windows although show() returns at once.
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);

    // The toolbar sits above the content area, so that every position stays in content terms.
    auto* toolbar = new Toolbar_Prefs(this);
    toolbar->setObjectName(QStringLiteral("Toolbar_Prefs1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setVisible(true);
    toolbar->setEnabled(true);
    // Read after the button style and icon size are set, since both enter into the hint. The
    // toolbar is a plain child of a dialog, with no main window to place it, so its geometry is
    // given by hand.
    const int toolbarHeight = toolbar->sizeHint().height();
    toolbar->setGeometry(0, 0, kContentWidth, toolbarHeight);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Content"));
    // With a toolbar 60 high, for example, the content starts at y 60 and the window becomes 466
    // by 486. A control at y 10 in the content then shows at y 70 in the window.
    m_content->setGeometry(0, toolbarHeight, kContentWidth, kContentHeight);
    setFixedSize(kContentWidth, toolbarHeight + kContentHeight);

    // The download controls lie beyond the right edge: they are kept in a hidden container, so
    // they carry their values but never show nor take the focus.
    m_outside = new QWidget(m_content);
    m_outside->setObjectName(QStringLiteral("OutsideControls"));
    // Wider and taller than the content area, so that controls placed past the right edge still
    // lie within their container.
    m_outside->setGeometry(0, 0, 1600, 600);
    // An explicit hide: Qt leaves such a child hidden when the window is shown later, and the
    // controls inside stay hidden with it.
    m_outside->hide();
}

// May be called again while the window is open. Without front, the transient parent and m_front
// keep what an earlier call gave them.
void Dlg_Prefs::showPrefs(QWidget* front)
{
    show();
    if (front) {
        // front may be any widget inside the crawl window; its top-level window is what counts.
        // m_front is a QPointer, so it becomes null if that window is destroyed before Close wants
        // to activate it.
        m_front = front->window();
        // Set on the native window: the widget has no parent that a crawl window's close would take.
        winId();
        // windowHandle() is null until the native window exists, which is why winId() is called
        // first for its side effect of creating it.
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(m_front->windowHandle());
    }
    raise();
    activateWindow();
}

void Dlg_Prefs::Close()
{
    if (m_closed)
        return;
    // Set before anything else, so that a nested call to Close returns at once, a late close event
    // no longer cancels, and instance() builds a new window instead of handing out this one.
    m_closed = true;
    // The test keeps an ending window from clearing the pointer to a newer one.
    if (s_instance == this)
        s_instance = nullptr;
    hide();
    // Not left to the window manager: some give the focus to no window, and the menus follow it.
    if (m_front)
        m_front->activateWindow();
    // Deletion waits for the event loop, because Close can be running inside an event of this
    // window or of one of its controls, which must still exist when the call returns.
    deleteLater();
}

// QDialog::reject is not called, so nothing hides the window here and no rejected signal is sent;
// whether it closes is up to the Cancel handler.
void Dlg_Prefs::reject()
{
    asEvent([this] { Push_Cancel_Pressed(); });
}

void Dlg_Prefs::closeEvent(QCloseEvent* event)
{
    // The window has no close box; a window manager that closes it all the same cancels.
    event->ignore();
    // The ignored event leaves the window showing, and hiding it is left to Close. The test stops
    // a close event that arrives after Close from running Cancel a second time.
    if (!m_closed)
        asEvent([this] { Push_Cancel_Pressed(); });
}

// The comparison is exact and case-sensitive: "Opening" gives true, "opening" gives false.
bool Dlg_Prefs::IsEventImplemented(const QString& eventName)
{
    return eventName == QLatin1String("Opening") || eventName == QLatin1String("MenuBarSelected");
}

// Looks a control up by its registered name and checks its class, so an accessor either returns a
// usable pointer or throws, and never gives null. A missing name raises NilObjectException, a
// control of another class IllegalCastException. Code that must cope with a missing control reads
// m_controls directly, as eventFilter does. The template is defined in this source file, so code
// elsewhere goes through the accessors.
template <class T>
T* Dlg_Prefs::typed(const char* name) const
{
    QWidget* widget = m_controls.value(QLatin1String(name));
    if (!widget)
        throw ferrovane::NilObjectException();
    T* control = qobject_cast<T*>(widget);
    if (!control)
        throw ferrovane::IllegalCastException();
    return control;
}

// The accessors.
#define FERROVANE_PREFS_CONTROL(Type, name)                                                                  \
    Type* Dlg_Prefs::name() const                                                                            \
    {                                                                                                        \
        return typed<Type>(#name);                                                                           \
    }
// The macro turns the method's name into the lookup key, so the name here and the one the control
// is registered under must be identical. A mismatch still compiles and throws at the first call.
FERROVANE_PREFS_CONTROL(QStackedWidget, TabPanel1)
FERROVANE_PREFS_CONTROL(ListBox, LB_Map)
FERROVANE_PREFS_CONTROL(QSlider, Slider_Depth)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_DephLevel)
FERROVANE_PREFS_CONTROL(QLabel, ST_DephValue)
FERROVANE_PREFS_CONTROL(QRadioButton, Radio_NoExternal)
FERROVANE_PREFS_CONTROL(QRadioButton, Radio_ExternalNoProcess)
FERROVANE_PREFS_CONTROL(QRadioButton, Radio_ExternalProcess)
FERROVANE_PREFS_CONTROL(QSlider, Slider_Bandwidth)
FERROVANE_PREFS_CONTROL(QLabel, StaticText4)
FERROVANE_PREFS_CONTROL(QLabel, StaticText5)
FERROVANE_PREFS_CONTROL(QLabel, StaticText6)
FERROVANE_PREFS_CONTROL(QLabel, StaticText8)
FERROVANE_PREFS_CONTROL(QLabel, StaticText9)
FERROVANE_PREFS_CONTROL(QFrame, Separator1)
FERROVANE_PREFS_CONTROL(QFrame, Separator2)
FERROVANE_PREFS_CONTROL(QFrame, Separator3)
FERROVANE_PREFS_CONTROL(QFrame, Separator4)
FERROVANE_PREFS_CONTROL(QFrame, Separator5)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_DeeperOnly)
FERROVANE_PREFS_CONTROL(QLabel, StaticText11)
FERROVANE_PREFS_CONTROL(QComboBox, Popup_Connections)
FERROVANE_PREFS_CONTROL(QLabel, StaticText14)
FERROVANE_PREFS_CONTROL(QLabel, StaticText15)
FERROVANE_PREFS_CONTROL(QComboBox, PopupTimeOut)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_UseProxy)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_ProxyUrl)
FERROVANE_PREFS_CONTROL(QLabel, ST_ProxyPort)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_ProxyPort)
FERROVANE_PREFS_CONTROL(QLabel, ST_ProxyUserID)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_ProxyUserID)
FERROVANE_PREFS_CONTROL(QLabel, ST_ProxyPassword)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_ProxyPassword)
FERROVANE_PREFS_CONTROL(ListBox, LB_SkipList)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_SkipURL)
FERROVANE_PREFS_CONTROL(QLabel, StaticText17)
FERROVANE_PREFS_CONTROL(QComboBox, Popup_SkipCondition)
FERROVANE_PREFS_CONTROL(QPushButton, Push_SkipAdd)
FERROVANE_PREFS_CONTROL(QPushButton, Push_SkipEdit)
FERROVANE_PREFS_CONTROL(QPushButton, Push_SkipRemove)
FERROVANE_PREFS_CONTROL(QLabel, StaticText20)
FERROVANE_PREFS_CONTROL(QFrame, Separator6)
FERROVANE_PREFS_CONTROL(QLabel, StaticText21)
FERROVANE_PREFS_CONTROL(QFrame, Separator7)
FERROVANE_PREFS_CONTROL(QLabel, StaticText27)
FERROVANE_PREFS_CONTROL(QFrame, Separator13)
FERROVANE_PREFS_CONTROL(QLabel, StaticText28)
FERROVANE_PREFS_CONTROL(QFrame, Separator14)
FERROVANE_PREFS_CONTROL(QLabel, StaticText29)
FERROVANE_PREFS_CONTROL(QFrame, Separator15)
FERROVANE_PREFS_CONTROL(QLabel, StaticText30)
FERROVANE_PREFS_CONTROL(QFrame, Separator16)
FERROVANE_PREFS_CONTROL(QComboBox, ED_UserAgent)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_LogDebugInfo)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_LogAllContents)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_LogEmails)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_LogCookies)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_LogURLs)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_LogTransactions)
FERROVANE_PREFS_CONTROL(QFrame, Separator11)
FERROVANE_PREFS_CONTROL(QLabel, StaticText25)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_CheckUpdatesAtLaunch)
FERROVANE_PREFS_CONTROL(QFrame, Separator17)
FERROVANE_PREFS_CONTROL(QLabel, StaticText31)
FERROVANE_PREFS_CONTROL(QPushButton, Push_Cancel)
FERROVANE_PREFS_CONTROL(QPushButton, Push_Ok)
FERROVANE_PREFS_CONTROL(QPushButton, Push_FactorSettings)
FERROVANE_PREFS_CONTROL(Toolbar_Prefs, Toolbar_Prefs1)
FERROVANE_PREFS_CONTROL(QFrame, ToolbarSeparator)
FERROVANE_PREFS_CONTROL(QToolButton, BevelButton1)
FERROVANE_PREFS_CONTROL(QLabel, StaticText13)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_Relink)
FERROVANE_PREFS_CONTROL(QFrame, Separator8)
FERROVANE_PREFS_CONTROL(QLabel, StaticText22)
FERROVANE_PREFS_CONTROL(QComboBox, Popup_SizeUnit2)
FERROVANE_PREFS_CONTROL(QComboBox, Popup_SizeUnit1)
FERROVANE_PREFS_CONTROL(QPushButton, PB_DownloadFolder)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_Size2)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_Size1)
FERROVANE_PREFS_CONTROL(QComboBox, Popup_FileHandling)
FERROVANE_PREFS_CONTROL(QComboBox, Popup_Size2)
FERROVANE_PREFS_CONTROL(QComboBox, Popup_Size1)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_Size2)
FERROVANE_PREFS_CONTROL(QLabel, StaticText18)
FERROVANE_PREFS_CONTROL(QLineEdit, ED_DownloadFolderPath)
FERROVANE_PREFS_CONTROL(QLabel, StaticText26)
FERROVANE_PREFS_CONTROL(QFrame, Separator12)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_RebuildHierarchy)
FERROVANE_PREFS_CONTROL(QLabel, StaticText24)
FERROVANE_PREFS_CONTROL(QFrame, Separator10)
FERROVANE_PREFS_CONTROL(QCheckBox, CK_Size1)
FERROVANE_PREFS_CONTROL(QFrame, Separator9)
FERROVANE_PREFS_CONTROL(QLabel, StaticText23)
#undef FERROVANE_PREFS_CONTROL

void Dlg_Prefs::Toolbar_Prefs1_Pressed(QAction* item)
{
    if (!item)
        return;
    // Keyed by object name and not by caption, so translated captions do not matter. The values
    // are page indexes of TabPanel1, not positions in the toolbar: the third entry leads to index
    // 3.
    static const QHash<QString, int> pages = {
        {QStringLiteral("GeneralButton"), 0},
        {QStringLiteral("FilesButton"), 1},
        {QStringLiteral("SkipButton"), 3},
        {QStringLiteral("NetworkButton"), 4},
    };
    const auto page = pages.constFind(item->objectName());
    // An item with an unlisted name leaves the current page showing.
    if (page != pages.constEnd())
        TabPanel1()->setCurrentIndex(*page);
}

void Dlg_Prefs::showNeighbourPage(int step)
{
    // The current position is taken from the checked toolbar item, not from TabPanel1; when none
    // is checked, counting starts at the first item.
    const QList<QAction*> items = Toolbar_Prefs1()->items();
    qsizetype shown = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            shown = i;
    const qsizetype count = items.size();
    // Wraps round at both ends. The C++ remainder keeps the sign, hence the added count: with four
    // items, step -1 from item 0 gives -1, then 3, the last item; step 1 from item 3 gives 4, then
    // 0. The toolbar must have at least one item, since count is the divisor.
    QAction* next = items[((shown + step) % count + count) % count];
    // Checking an item from code does not by itself switch the page, so the press handler is
    // called next with the same item.
    next->setChecked(true);
    Toolbar_Prefs1_Pressed(next);
}

void Dlg_Prefs::Toolbar_Prefs1_Opening() {}

// Fits the button to its caption, whose length depends on the language, with 40 added to the
// measured width: a caption measuring 95 gives a button 135 wide. The left edge and height stay,
// so the button grows to the right. The caption must be set beforehand.
void Dlg_Prefs::Push_FactorSettings_Opening()
{
    QPushButton* button = Push_FactorSettings();
    const qint64 width = ferrovane::prefs::prefsPlatform().textWidth(button->text(), QStringLiteral("System"),
                                                                     0, false)
                         + 40;
    button->resize(int(width), button->height());
}

// A control's opening handler runs only because it is listed here; a new one has to be added by
// hand.
void Dlg_Prefs::RunOpeningHandlers()
{
    // In creation order, after every control exists and before the window's own opening.
    asEvent([this] { LB_Map_Opening(); });
    asEvent([this] { CK_DephLevel_Opening(); });
    asEvent([this] { ST_DephValue_Opening(); });
    asEvent([this] { StaticText11_Opening(); });
    asEvent([this] { CK_UseProxy_Opening(); });
    asEvent([this] { LB_SkipList_Opening(); });
    asEvent([this] { ED_UserAgent_Opening(); });
    asEvent([this] { Push_FactorSettings_Opening(); });
    asEvent([this] { Toolbar_Prefs1_Opening(); });
    asEvent([this] { BevelButton1_Opening(); });
    asEvent([this] { StaticText13_Opening(); });
    asEvent([this] { CK_Size2_Opening(); });
    asEvent([this] { StaticText18_Opening(); });
    asEvent([this] { CK_Size1_Opening(); });
}

void Dlg_Prefs::AddMenuHandlers()
{
    // Select All's shortcut reaches the window; the menu dispatches it to menuAction.
    Menu::instance().addShortcutsTo(this);
}

// Returns false for a name this window does not handle. The result is read straight after asEvent,
// so it relies on the handler having run by then.
bool Dlg_Prefs::menuAction(const QString& name)
{
    bool handled = false;
    if (name == QLatin1String("EditSelectAllMenu"))
        asEvent([&] { handled = _EditSelectAllMenu_Action(); });
    return handled;
}

// Enabling follows the widget that has the focus in this window, the same one the action later
// works on. focusWidget() is null when no control has had the focus.
void Dlg_Prefs::Event_MenuBarSelected()
{
    moToolbox::Interface_Control_SelectAll_Enable(focusWidget(), EditSelectAllMenu());
}

bool Dlg_Prefs::_EditSelectAllMenu_Action()
{
    moToolbox::Interface_Control_SelectAll(focusWidget());
    // Reports the item as handled whether or not the focused widget had anything to select.
    return true;
}

// Sees events of the watched controls before they do; returning true keeps an event from its
// control. Controls are looked up without the accessors because an event may come before they are
// registered, and a null entry simply matches nothing.
bool Dlg_Prefs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_controls.value(QStringLiteral("ED_SkipURL"))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Covers both the main and the keypad Enter key. Swallowing the key keeps it from going on
        // to the dialog, where it would press the default button; while Push_SkipAdd is disabled
        // the key takes its normal course.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Push_SkipAdd()->isEnabled()) {
            asEvent([this] { Push_SkipAdd_Pressed(); });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Rounded to whole pixels and relative to the watched widget, so (12.6, 7.2) becomes (13,
        // 7). An editable combo box receives presses in its text through its line edit, so both
        // are matched below, and a press there is measured from the line edit's corner.
        const QPoint at = press->position().toPoint();
        bool consumed = false;
        if (watched == m_controls.value(QStringLiteral("BevelButton1")))
            asEvent([&] { consumed = BevelButton1_MouseDown(at.x(), at.y()); });
        else if (auto* agent = qobject_cast<QComboBox*>(m_controls.value(QStringLiteral("ED_UserAgent")));
                 agent && (watched == agent || watched == agent->lineEdit()))
            asEvent([&] { consumed = ED_UserAgent_MouseDown(at.x(), at.y()); });
        // A handler that returns false lets the press go on to the control as usual.
        if (consumed)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
