/*
 * Shows a small sheet for a user ID and password, filled from the application object and written
 * back to it on OK. The constructor builds the controls, connects them and then runs the opening
 * step, which loads the values and fits the layout to the label texts. OK, Cancel, Escape and a
 * window manager's close all end in Close, which runs the caller's callback once and schedules the
 * deletion. One open sheet at a time is tracked in s_instance.
 */
#include "windows/preferences/Dlg_AuthSettings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Main.h"
#include "platform/widgets/AccessibleText.h"
#include "text/Catalogue.h"
#include "text/widgets/moToolboxWidgets.h"
#include "windows/preferences/FormControls.h"
#include "windows/preferences/PrefsPlatform.h"

using ferrovane::asEvent;

namespace {
// A starting width only: Event_Opening replaces it once the labels are measured, while the height
// stays.
constexpr int kDesignWidth = 373;
constexpr int kHeight = 131;
} // namespace

// Returns the open sheet if there is one, and parent is then ignored. A sheet that has closed but
// still awaits deletion is not reused.
Dlg_AuthSettings* Dlg_AuthSettings::instance(QWidget* parent)
{
    if (s_instance && !s_instance->m_closed)
        return s_instance;
    s_instance = new Dlg_AuthSettings(parent);
    return s_instance;
}

// Returns at once without waiting for an answer; finished runs when the sheet closes, on OK and
// Cancel alike. Calling this while the sheet is open raises it and replaces the earlier callback.
Dlg_AuthSettings* Dlg_AuthSettings::showSheet(QWidget* parent, std::function<void()> finished)
{
    Dlg_AuthSettings* sheet = instance(parent);
    sheet->m_finished = std::move(finished);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
    return sheet;
}

Dlg_AuthSettings::Dlg_AuthSettings(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Dlg_AuthSettings"));
    Layout();
    CreateControls();
    AddMenuHandlers();
    // Must come last, as it uses the controls and the connections made above.
    asEvent([this] { Event_Opening(); });
}

Dlg_AuthSettings::~Dlg_AuthSettings() = default;

void Dlg_AuthSettings::Layout()
{
    setWindowTitle(Multilingua::kAuthentication());
    // A sheet: modal to the window it belongs to.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    setSizeGripEnabled(false);
    setFixedSize(kDesignWidth, kHeight);
}

void Dlg_AuthSettings::CreateControls()
{
    _CreateControls0();
    connect(m_ok, &QPushButton::clicked, this, [this] { asEvent([this] { Push_OK_Pressed(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { asEvent([this] { Push_Cancel_Pressed(); }); });
    connect(m_userID, &QLineEdit::textChanged, this,
            [this] { asEvent([this] { ED_UserID_TextChanged(); }); });
    connect(m_password, &QLineEdit::textChanged, this,
            [this] { asEvent([this] { ED_Password_TextChanged(); }); });
}

void Dlg_AuthSettings::_CreateControls0()
{
    const auto button = [this](const char* name, QRect r, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(ferrovane::systemFont());
        b->setGeometry(r);
        // Otherwise a focused Cancel would become the default button and take the Enter key from
        // OK.
        b->setAutoDefault(false);
        return b;
    };
    const auto field = [this](const char* name, QRect r) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QLatin1String(name));
        f->setFont(ferrovane::systemFont());
        f->setGeometry(r);
        ferrovane::prefs::setFieldColours(f, Qt::white, Qt::black);
        return f;
    };
    const auto label = [this](const char* name, QRect r, const QString& text) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setFont(ferrovane::systemFont());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(r);
        ferrovane::prefs::setTextColour(l, Qt::black);
        return l;
    };
    m_ok = button("Push_OK", {263, 91, 90, 20}, kStandardButtons::kOkBtn());
    m_ok->setDefault(true);
    m_cancel = button("Push_Cancel", {165, 91, 90, 20}, kStandardButtons::kCancelBtn());
    m_userID = field("ED_UserID", {153, 18, 200, 22});
    m_password = field("ED_Password", {153, 54, 200, 22});
    m_password->setEchoMode(QLineEdit::Password);
    m_name = label("ST_Name", {20, 18, 127, 22}, Multilingua::kUserAccountID());
    m_passwordLabel = label("ST_Password", {20, 54, 127, 22}, GenericStrings::kPasswordLabel());
    // The labels are separate widgets, so each field is given its label's text as a name.
    ferrovane::nameControl(m_userID, m_name->text());
    ferrovane::nameControl(m_password, m_passwordLabel->text());
    // Push buttons take the focus here too: the two fields come first, then the buttons in their
    // own order.
    QWidget::setTabOrder(m_userID, m_password);
    QWidget::setTabOrder(m_password, m_ok);
    QWidget::setTabOrder(m_ok, m_cancel);
}

void Dlg_AuthSettings::AddMenuHandlers()
{
    Menu::instance().addShortcutsTo(this);
}

// Loads the stored values, then lays the sheet out from left to right according to the wider
// label. Filling the fields already triggers their text handlers, because the connections exist by
// now.
void Dlg_AuthSettings::Event_Opening()
{
    moToolbox::Interface_SetButtonHeight(m_ok);
    moToolbox::Interface_SetButtonHeight(m_cancel);
    const Main& app = App();
    m_userID->setText(app.Prefs_UserID);
    m_password->setText(app.Prefs_Password);
    m_userID->setSelection(0, int(m_userID->text().size()));
    // The dialog would give its first focus to the default button; the sheet is for typing.
    m_userID->setFocus(Qt::OtherFocusReason);

    ferrovane::prefs::PrefsPlatform& platform = ferrovane::prefs::prefsPlatform();
    const QString font = QStringLiteral("System");
    // Both labels take the larger width so that the fields line up. With texts of 100 and 80
    // pixels the width is 105, the fields start at 20 + 105 + 5 = 130, and the 200-pixel field
    // makes the sheet 350 wide.
    const int width = int(qMax(platform.textWidth(m_name->text(), font, 0, false) + 5,
                               platform.textWidth(m_passwordLabel->text(), font, 0, false) + 5));
    m_name->resize(width, m_name->height());
    m_passwordLabel->resize(width, m_passwordLabel->height());
    m_userID->move(m_name->x() + m_name->width() + 5, m_userID->y());
    m_password->move(m_passwordLabel->x() + m_passwordLabel->width() + 5, m_password->y());
    const int sheetWidth = m_userID->x() + m_userID->width() + 20;
    setFixedSize(sheetWidth, kHeight);
    // Placed from the right edge: on a sheet 350 wide with 90-pixel buttons, OK starts at 240 and
    // Cancel at 140. OK has to move first, as Cancel is placed from it.
    m_ok->move(sheetWidth - m_ok->width() - 20, m_ok->y());
    m_cancel->move(m_ok->x() - m_cancel->width() - 10, m_cancel->y());
}

// The values and the result are set before Close, because the callback runs inside it and may read
// them.
void Dlg_AuthSettings::Push_OK_Pressed()
{
    Main& app = App();
    app.Prefs_UserID = m_userID->text();
    app.Prefs_Password = m_password->text();
    setResult(QDialog::Accepted);
    Close();
}

// Leaves the stored user ID and password as they were.
void Dlg_AuthSettings::Push_Cancel_Pressed()
{
    setResult(QDialog::Rejected);
    Close();
}

// Runs for each change of the text, whether typed, pasted or set by the program.
void Dlg_AuthSettings::ED_UserID_TextChanged()
{
    App().RemoveBOM(m_userID);
}

void Dlg_AuthSettings::ED_Password_TextChanged()
{
    App().RemoveBOM(m_password);
}

// Passes the item and the focused widget on, so that the item's state can follow the control the
// user is in.
void Dlg_AuthSettings::Event_MenuBarSelected()
{
    moToolbox::Interface_Control_SelectAll_Enable(focusWidget(), EditSelectAllMenu());
}

bool Dlg_AuthSettings::_EditSelectAllMenu_Action()
{
    moToolbox::Interface_Control_SelectAll(focusWidget());
    return true;
}

// Returns true only for the one action handled here; other names give false.
bool Dlg_AuthSettings::menuAction(const QString& name)
{
    bool handled = false;
    if (name == QLatin1String("EditSelectAllMenu"))
        asEvent([&] { handled = _EditSelectAllMenu_Action(); });
    return handled;
}

// The single way out of the sheet. m_closed is set first, so a second call, even one made from the
// callback, does nothing.
void Dlg_AuthSettings::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Cleared before the callback, which may therefore open a fresh sheet.
    if (s_instance == this)
        s_instance = nullptr;
    hide();
    // Moved into a local, so the callback no longer depends on the member while it runs.
    if (std::function<void()> finished = std::move(m_finished))
        asEvent(finished);
    // Deletion waits for the event loop, since the call may come from a signal of one of the
    // sheet's own buttons.
    deleteLater();
}

// QDialog calls this for Escape. Going through Cancel makes sure the callback runs and the sheet
// is deleted, where the base version would only hide it.
void Dlg_AuthSettings::reject()
{
    asEvent([this] { Push_Cancel_Pressed(); });
}

void Dlg_AuthSettings::closeEvent(QCloseEvent* event)
{
    // No close box; a window manager's close stores nothing, as Cancel.
    event->ignore();
    // The event itself is refused because Close does the hiding; a sheet already closed has
    // nothing left to cancel.
    if (!m_closed)
        asEvent([this] { Push_Cancel_Pressed(); });
}
