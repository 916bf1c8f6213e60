// The crawl window's share of the shared menu bar: its item accessors, the six items it handles
// and their enabling by crawl state and by the start box.
#include "windows/crawl/Dlg_Dumper.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/Main.h"
#include "app/Pictures.h"
#include "base/Failure.h"
#include "text/Catalogue.h"
#include "windows/crawl/CrawlNeighbours.h"
#include "windows/crawl/Toolbar_Main.h"
#include "app/AsEvent.h"

using ferrovane::required;

namespace {

// Looks an item up in the shared menu bar by its string name. The hasItem test comes first so that
// a name the bar does not hold gives null instead of reaching item(); callers have to allow for
// that null, as Event_MenuBarSelected does by wrapping its lookups in required().
QAction* menuItem(const char* name)
{
    const QString itemName = QLatin1String(name);
    Menu& menu = Menu::instance();
    return menu.hasItem(itemName) ? menu.item(itemName) : nullptr;
}

// Qt maps Qt::CTRL to the Command key on macOS, so Key_Period here means Ctrl+. on Windows and
// Linux and Command+. on a Mac.
QKeySequence ctrlShortcut(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

} // namespace

// This accessor and those after it look their item up afresh on each call and cache nothing, so
// the result is null whenever the bar has no item of that name.
QAction* Dlg_Dumper::HelpMenu() const
{
    return menuItem("HelpMenu");
}
QAction* Dlg_Dumper::AppleCheckForUpdatesMenu() const
{
    return menuItem("AppleCheckForUpdatesMenu");
}
QAction* Dlg_Dumper::AppleAboutMenu() const
{
    return menuItem("AppleAboutMenu");
}
QAction* Dlg_Dumper::UntitledMenu0() const
{
    return menuItem("UntitledMenu0");
}
QAction* Dlg_Dumper::HelpSupportMenu() const
{
    return menuItem("HelpSupportMenu");
}
QAction* Dlg_Dumper::HelpHomePageMenu() const
{
    return menuItem("HelpHomePageMenu");
}
QAction* Dlg_Dumper::UntitledMenu1() const
{
    return menuItem("UntitledMenu1");
}
QAction* Dlg_Dumper::HelpWhatsNewMenu() const
{
    return menuItem("HelpWhatsNewMenu");
}
QAction* Dlg_Dumper::HelpAppMenu() const
{
    return menuItem("HelpAppMenu");
}
QAction* Dlg_Dumper::WindowMenu() const
{
    return menuItem("WindowMenu");
}
QAction* Dlg_Dumper::ConnectMenu() const
{
    return menuItem("ConnectMenu");
}
QAction* Dlg_Dumper::DumpStart() const
{
    return menuItem("DumpStart");
}
QAction* Dlg_Dumper::DumpPause() const
{
    return menuItem("DumpPause");
}
QAction* Dlg_Dumper::EditMenu() const
{
    return menuItem("EditMenu");
}
QAction* Dlg_Dumper::EditPreferences() const
{
    return menuItem("EditPreferences");
}
QAction* Dlg_Dumper::UntitledMenu3() const
{
    return menuItem("UntitledMenu3");
}
QAction* Dlg_Dumper::EditSelectAllMenu() const
{
    return menuItem("EditSelectAllMenu");
}
QAction* Dlg_Dumper::UntitledMenu4() const
{
    return menuItem("UntitledMenu4");
}
QAction* Dlg_Dumper::EditClear() const
{
    return menuItem("EditClear");
}
QAction* Dlg_Dumper::EditPaste() const
{
    return menuItem("EditPaste");
}
QAction* Dlg_Dumper::EditCopy() const
{
    return menuItem("EditCopy");
}
QAction* Dlg_Dumper::EditCut() const
{
    return menuItem("EditCut");
}
QAction* Dlg_Dumper::UntitledMenu5() const
{
    return menuItem("UntitledMenu5");
}
QAction* Dlg_Dumper::EditUndo() const
{
    return menuItem("EditUndo");
}
QAction* Dlg_Dumper::FileMenu() const
{
    return menuItem("FileMenu");
}
QAction* Dlg_Dumper::FileQuit() const
{
    return menuItem("FileQuit");
}
QAction* Dlg_Dumper::UntitledMenu6() const
{
    return menuItem("UntitledMenu6");
}
QAction* Dlg_Dumper::FileClose() const
{
    return menuItem("FileClose");
}
QAction* Dlg_Dumper::FileNew() const
{
    return menuItem("FileNew");
}
QAction* Dlg_Dumper::FileExport() const
{
    return menuItem("FileExport");
}
QAction* Dlg_Dumper::EditLists() const
{
    return menuItem("EditLists");
}
QAction* Dlg_Dumper::DumpReset() const
{
    return menuItem("DumpReset");
}

// A negative index asks for the item registered by name, and the cast gives null if it is absent
// or of another class. Zero and above index the application's own array: an index equal to
// upperBound() is still read, one past it gives null. The range test runs on the 64-bit value,
// before the narrowing to int.
cWindowMenuItem* Dlg_Dumper::WindowMenuUntitled(qint64 index) const
{
    if (index < 0)
        return qobject_cast<cWindowMenuItem*>(menuItem("WindowMenuUntitled"));
    const auto& items = App().WindowMenuItem;
    return index <= items.upperBound() ? items.at(int(index)).data() : nullptr;
}

// Fills the table that menuAction searches. The keys have to match the menu's item names exactly,
// since they are compared as strings. Each entry keeps the bare pointer to object, which therefore
// has to outlive the table's use.
void Dlg_Dumper::AddMenuHandlers(Dlg_Dumper* object)
{
    m_menuHandlers.insert(QStringLiteral("DumpStart"), [object] { return object->_DumpStart_Action(); });
    m_menuHandlers.insert(QStringLiteral("FileClose"), [object] { return object->_FileClose_Action(); });
    m_menuHandlers.insert(QStringLiteral("EditSelectAllMenu"),
                          [object] { return object->_EditSelectAllMenu_Action(); });
    m_menuHandlers.insert(QStringLiteral("EditUndo"), [object] { return object->_EditUndo_Action(); });
    m_menuHandlers.insert(QStringLiteral("EditPreferences"),
                          [object] { return object->_EditPreferences_Action(); });
    m_menuHandlers.insert(QStringLiteral("DumpPause"), [object] { return object->_DumpPause_Action(); });
    m_menuHandlers.insert(QStringLiteral("FileExport"), [object] { return object->_FileExport_Action(); });
    m_menuHandlers.insert(QStringLiteral("EditLists"), [object] { return object->_EditLists_Action(); });
    m_menuHandlers.insert(QStringLiteral("DumpReset"), [object] { return object->_DumpReset_Action(); });
}

// An unregistered name yields an empty function, which is not called and gives false. The
// registered handlers return false as well, so the result does not tell a caller whether anything
// ran.
bool Dlg_Dumper::menuAction(const QString& name)
{
    const auto handler = m_menuHandlers.value(name);
    return handler ? ferrovane::asEvent(handler) : false;
}

bool Dlg_Dumper::_DumpStart_Action()
{
    // While a crawl runs the item reads "Cancel" and cancels it, as the toolbar's Stop does.
    if (crawlState() == ferrovane::CrawlState::Running) {
        Dump_Cancel();
        Dump_Finish(kErrors::kStatus_DownloadCanceledByUser(), IconStop());
    } else {
        // Every state but Running comes here, Paused included: the item then reads "Resume" and
        // the same call has to carry the crawl on.
        Dump_Start();
    }
    return false;
}

bool Dlg_Dumper::_DumpPause_Action()
{
    // The crawl state is not tested here; the item is enabled for Running alone, in
    // Event_MenuBarSelected.
    Dump_Pause();
    return false;
}

// The toolbar's commands: the menu item, enabled as its toolbar item is, runs it as a click would.
bool Dlg_Dumper::_FileExport_Action()
{
    // This enters the handler that the toolbar's actionTriggered signal is connected to, without
    // asking whether the button is enabled. The menu item's own enabling, copied from the button,
    // is what holds the command back.
    ToolbarMain_Pressed(ToolbarMain()->ExportButton);
    return false;
}

bool Dlg_Dumper::_EditLists_Action()
{
    ToolbarMain_Pressed(ToolbarMain()->ListsButton);
    return false;
}

bool Dlg_Dumper::_DumpReset_Action()
{
    ToolbarMain_Pressed(ToolbarMain()->ResetButton);
    return false;
}

bool Dlg_Dumper::_EditPreferences_Action()
{
    ferrovane::crawlwindow::neighbours().showPreferences(this);
    return false;
}

bool Dlg_Dumper::_EditSelectAllMenu_Action()
{
    // lineEdit() is null for a combo box that is not editable, so both tests are needed before the
    // text is touched.
    if (FocusedControl && FocusedControl->lineEdit()) {
        QLineEdit* edit = FocusedControl->lineEdit();
        edit->setSelection(0, int(edit->text().size()));
    }
    return false;
}

bool Dlg_Dumper::_EditUndo_Action()
{
    // Undo goes back one step, to whatever Undo_Buffer holds. An empty buffer would clear the box,
    // which is why the item is disabled while the buffer is empty.
    if (FocusedControl)
        FocusedControl->setEditText(Undo_Buffer);
    return false;
}

bool Dlg_Dumper::_FileClose_Action()
{
    // close() sends a close event, which the window may refuse; its result is dropped.
    close();
    return false;
}

// Works out captions, shortcuts and enabling again from the crawl state, the focused box and the
// toolbar, so no earlier menu state has to be remembered. A new crawl state needs its own case in
// the switch below, which has no default.
void Dlg_Dumper::Event_MenuBarSelected()
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] EnableMenuItems (event)"), [this] {
        QAction* start = required(DumpStart());
        QAction* pause = required(DumpPause());
        start->setEnabled(true);
        required(FileClose())->setEnabled(true);
        QAction* selectAll = required(EditSelectAllMenu());
        QAction* undo = required(EditUndo());
        if (FocusedControl) {
            const QString text = FocusedControl->currentText();
            selectAll->setEnabled(!text.isEmpty());
            // Undo is offered when it would change something beyond letter case: with
            // "example.com" in the buffer, a box reading "Example.COM" compares as 0 and leaves it
            // off, while "example.org" turns it on.
            undo->setEnabled(!Undo_Buffer.isEmpty() && Undo_Buffer.compare(text, Qt::CaseInsensitive) != 0);
        } else {
            selectAll->setEnabled(false);
            undo->setEnabled(false);
        }
        // The toolbar's commands are on and off as their toolbar items are.
        required(FileExport())->setEnabled(ToolbarMain()->ExportButton->isEnabled());
        required(EditLists())->setEnabled(ToolbarMain()->ListsButton->isEnabled());
        required(DumpReset())->setEnabled(ToolbarMain()->ResetButton->isEnabled());
        QAction* preferences = required(EditPreferences());
        // Ctrl+P never sits on both Connect items: while paused it resumes.
        switch (crawlState()) {
        case ferrovane::CrawlState::Running:
            // The caption has to agree with _DumpStart_Action, which cancels in this state alone.
            start->setText(kStandardButtons::kCancelBtn());
            start->setShortcut(ctrlShortcut(Qt::Key_Period));
            pause->setEnabled(true);
            pause->setShortcut(ctrlShortcut(Qt::Key_P));
            preferences->setEnabled(false);
            break;
        case ferrovane::CrawlState::Paused:
            start->setText(kStandardButtons::kResumeBtn());
            start->setShortcut(ctrlShortcut(Qt::Key_P));
            pause->setEnabled(false);
            // The shortcut is cleared, not just left on a disabled item, because Start has taken
            // Ctrl+P for resuming.
            pause->setShortcut(QKeySequence());
            preferences->setEnabled(false);
            break;
        case ferrovane::CrawlState::Idle:
        // Cancelling shares the idle settings, so Start and Preferences are already available
        // while a cancel is under way.
        case ferrovane::CrawlState::Cancelling:
            start->setText(kStandardButtons::kStartBtn());
            start->setShortcut(ctrlShortcut(Qt::Key_K));
            pause->setEnabled(false);
            pause->setShortcut(ctrlShortcut(Qt::Key_P));
            preferences->setEnabled(true);
            break;
        }
    });
}
