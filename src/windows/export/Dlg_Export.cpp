/*
 * Builds a fixed-size export dialog from hand-placed geometry and wires its controls to handler
 * methods. place() gives each control an object name, and the accessors find it again by that name
 * instead of keeping pointers, so the names in _CreateControls0() and in the accessors must agree.
 * Signals reach the handlers through asEvent(). Once the controls exist, the constructor's opening
 * steps set the pictures and fit two labels to their text. A single instance is made on demand by
 * the function at the end and forgotten when the dialog is destroyed.
 */
#include "windows/export/Dlg_Export.h"

#include <QEvent>

#include "app/Main.h"
#include "app/Pictures.h"
#include "base/Failure.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/results/CrawlWindowLink.h"
#include "app/AsEvent.h"
#include "platform/widgets/ChoiceLabel.h"

using ferrovane::asEvent;
using ferrovane::labelChoice;

namespace {

// Turns null by itself when the dialog, which deletes itself on close, goes away; the next request
// then builds a fresh one.
QPointer<class Dlg_Export> g_instance;

struct Box {
    int left, top, width, height;
};

// Parenting to the dialog hands it ownership and lets control() find the widget among the direct
// children.
template <class T>
T* place(QWidget* window, const char* name, Box box)
{
    auto* c = new T(window);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(box.left, box.top, box.width, box.height);
    return c;
}

QLabel* label(QWidget* window, const char* name, Box box, const QString& text, bool bold = false)
{
    auto* l = place<QLabel>(window, name, box);
    l->setText(text);
    // Keeps any markup characters in the text literal.
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QFrame* separator(QWidget* window, const char* name, Box box)
{
    auto* s = place<QFrame>(window, name, box);
    s->setFrameShape(QFrame::HLine);
    s->setFrameShadow(QFrame::Sunken);
    return s;
}

} // namespace

Dlg_Export::Dlg_Export(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The opening steps dereference controls found by name, so CreateControls() must run before
    // them. Event_Opening() comes last, with the pictures set and the labels fitted.
    Layout();
    CreateControls();
    Canvas1_Opening();
    Canvas2_Opening();
    Canvas3_Opening();
    StaticText1_Opening();
    StaticText19_Opening();
    Event_Opening();
}

Dlg_Export::~Dlg_Export() = default;

void Dlg_Export::Layout()
{
    setWindowTitle(kStandardButtons::kExportBtn());
    setObjectName(QStringLiteral("Dlg_Export"));
    // A sheet: modal for its crawl window only; no close or zoom box.
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    // The controls sit at absolute positions with no layout manager to move them, so the size is
    // fixed.
    setFixedSize(548, 354);
}

void Dlg_Export::CreateControls()
{
    _CreateControls0();
}

void Dlg_Export::_CreateControls0()
{
    label(this, "StaticText11", {61, 103, 197, 20}, Multilingua::kDuplicates());
    auto* canvas1 = place<ferrovane::Canvas>(this, "Canvas1", {43, 105, 16, 16});
    canvas1->onPaint = [this](QPainter& g) { Canvas1_Paint(g); };
    // Radio buttons under one parent exclude each other by default in Qt, so the three need no
    // button group.
    auto* rbDup = place<QRadioButton>(this, "RB_Dup", {20, 102, 22, 20});
    // toggled fires for the button switched off as well as for the one switched on, so one choice
    // runs two handlers.
    connect(rbDup, &QRadioButton::toggled, this, [this] { asEvent([this] { RB_Dup_ValueChanged(); }); });

    label(this, "StaticText41", {61, 76, 197, 19}, Multilingua::kBadAddresses());
    auto* canvas2 = place<ferrovane::Canvas>(this, "Canvas2", {43, 78, 16, 16});
    canvas2->onPaint = [this](QPainter& g) { Canvas2_Paint(g); };
    auto* rbBad = place<QRadioButton>(this, "RB_Bad", {20, 75, 22, 20});
    connect(rbBad, &QRadioButton::toggled, this, [this] { asEvent([this] { RB_Bad_ValueChanged(); }); });

    label(this, "StaticText21", {60, 49, 198, 20}, Multilingua::kValidAddresses());
    auto* canvas3 = place<ferrovane::Canvas>(this, "Canvas3", {42, 51, 16, 16});
    canvas3->onPaint = [this](QPainter& g) { Canvas3_Paint(g); };
    auto* rbValid = place<QRadioButton>(this, "RB_Valid", {20, 48, 22, 20});
    // Checked before the connection is made, so the initial choice does not run
    // RB_Valid_ValueChanged().
    rbValid->setChecked(true);
    connect(rbValid, &QRadioButton::toggled, this, [this] { asEvent([this] { RB_Valid_ValueChanged(); }); });

    // The label and picture beside each button choose it and name it.
    labelChoice(rbValid, StaticText21(), canvas3);
    labelChoice(rbBad, StaticText41(), canvas2);
    labelChoice(rbDup, StaticText11(), canvas1);

    auto* ok = place<QPushButton>(this, "PB_Ok", {443, 314, 85, 20});
    ok->setText(kStandardButtons::kOkBtn());
    // With autoDefault off on both buttons, Return keeps meaning OK even while Cancel has the
    // focus.
    ok->setAutoDefault(false);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { asEvent([this] { PB_Ok_Pressed(); }); });
    auto* cancel = place<QPushButton>(this, "PB_Cancel", {350, 314, 85, 20});
    cancel->setText(kStandardButtons::kCancelBtn());
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { asEvent([this] { PB_Cancel_Pressed(); }); });

    label(this, "Label1", {20, 14, 238, 20}, Multilingua::kResults(), true);
    separator(this, "Separator1", {20, 38, 238, 5});
    label(this, "Label2", {290, 14, 238, 20}, Multilingua::kFields(), true);
    separator(this, "Separator2", {290, 38, 238, 5});

    // Sets the state before connecting, so building the dialog runs no check-box handler. A null
    // handler, as for CK_EncloseEmailInAngleBrackets, leaves the box unconnected.
    const auto check = [this](const char* name, Box box, const QString& text, bool on,
                              void (Dlg_Export::*handler)()) {
        auto* c = place<QCheckBox>(this, name, box);
        c->setText(text);
        c->setChecked(on);
        if (handler)
            connect(c, &QCheckBox::toggled, this,
                    [this, handler] { asEvent([this, handler] { (this->*handler)(); }); });
        return c;
    };
    check("CK_Email", {290, 49, 238, 20}, GenericStrings::kEmailAddress(), true,
          &Dlg_Export::CK_Email_ValueChanged);
    check("CK_URL", {290, 75, 238, 20}, Multilingua::kURL(), false, &Dlg_Export::CK_URL_ValueChanged);
    check("CK_Title", {290, 101, 238, 20}, Multilingua::kPageTitle(), false,
          &Dlg_Export::CK_Title_ValueChanged);

    auto* delimiters = place<QComboBox>(this, "Popup_FieldDelimiter", {119, 237, 115, 19});
    // activated reports choices made by the user, even of the same entry, and stays silent when
    // code sets the index.
    connect(delimiters, &QComboBox::activated, this,
            [this] { asEvent([this] { Popup_FieldDelimiter_SelectionChanged(); }); });
    label(this, "StaticText1", {20, 238, 100, 20}, Multilingua::kFieldDelimiterLabel())->setBuddy(delimiters);
    label(this, "Label3", {20, 148, 100, 20}, GenericStrings::kOptions(), true);
    check("CK_ColumnHeaders", {20, 183, 508, 20}, GenericStrings::kIncludeColumnHeaders(), true,
          &Dlg_Export::CK_ColumnHeaders_ValueChanged);
    check("CK_EncloseEmailInAngleBrackets", {20, 207, 508, 20}, Multilingua::kEncloseEmailBetweenBrackets(),
          false, nullptr);

    auto* encodings = place<QComboBox>(this, "Popup_Encoding", {119, 271, 350, 20});
    encodings->installEventFilter(this);
    connect(encodings, &QComboBox::activated, this,
            [this] { asEvent([this] { Popup_Encoding_SelectionChanged(); }); });
    label(this, "StaticText19", {20, 272, 100, 20}, GenericLabels::kTextEncodingLabel())->setBuddy(encodings);
    separator(this, "Separator3", {20, 171, 508, 5});
}

// Sees the encoding popup's events before the popup does. The cheap type test comes first, so the
// search by name runs only on Enter; the event is then passed on rather than swallowed.
bool Dlg_Export::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && watched == findChild<QComboBox*>(QStringLiteral("Popup_Encoding")))
        asEvent([this] { Popup_Encoding_MouseEnter(); });
    return QDialog::eventFilter(watched, event);
}

// Searches anew at each call and returns null when no direct child has both this name and this
// type, so a misspelt name shows only at run time.
template <class T>
T* Dlg_Export::control(const char* name) const
{
    return findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

QLabel* Dlg_Export::StaticText11() const
{
    return control<QLabel>("StaticText11");
}
// Belongs to the duplicates row, the lowest of the three; the canvas numbers run against the order
// on screen.
ferrovane::Canvas* Dlg_Export::Canvas1() const
{
    return control<ferrovane::Canvas>("Canvas1");
}
QRadioButton* Dlg_Export::RB_Dup() const
{
    return control<QRadioButton>("RB_Dup");
}
QLabel* Dlg_Export::StaticText41() const
{
    return control<QLabel>("StaticText41");
}
ferrovane::Canvas* Dlg_Export::Canvas2() const
{
    return control<ferrovane::Canvas>("Canvas2");
}
QRadioButton* Dlg_Export::RB_Bad() const
{
    return control<QRadioButton>("RB_Bad");
}
// Labels the valid-address choice, at the top, with Canvas3 and RB_Valid beside it.
QLabel* Dlg_Export::StaticText21() const
{
    return control<QLabel>("StaticText21");
}
ferrovane::Canvas* Dlg_Export::Canvas3() const
{
    return control<ferrovane::Canvas>("Canvas3");
}
QRadioButton* Dlg_Export::RB_Valid() const
{
    return control<QRadioButton>("RB_Valid");
}
QPushButton* Dlg_Export::PB_Ok() const
{
    return control<QPushButton>("PB_Ok");
}
QPushButton* Dlg_Export::PB_Cancel() const
{
    return control<QPushButton>("PB_Cancel");
}
QLabel* Dlg_Export::Label1() const
{
    return control<QLabel>("Label1");
}
QFrame* Dlg_Export::Separator1() const
{
    return control<QFrame>("Separator1");
}
QLabel* Dlg_Export::Label2() const
{
    return control<QLabel>("Label2");
}
QFrame* Dlg_Export::Separator2() const
{
    return control<QFrame>("Separator2");
}
QCheckBox* Dlg_Export::CK_Email() const
{
    return control<QCheckBox>("CK_Email");
}
QCheckBox* Dlg_Export::CK_URL() const
{
    return control<QCheckBox>("CK_URL");
}
QCheckBox* Dlg_Export::CK_Title() const
{
    return control<QCheckBox>("CK_Title");
}
QComboBox* Dlg_Export::Popup_FieldDelimiter() const
{
    return control<QComboBox>("Popup_FieldDelimiter");
}
QLabel* Dlg_Export::StaticText1() const
{
    return control<QLabel>("StaticText1");
}
QLabel* Dlg_Export::Label3() const
{
    return control<QLabel>("Label3");
}
QCheckBox* Dlg_Export::CK_ColumnHeaders() const
{
    return control<QCheckBox>("CK_ColumnHeaders");
}
QCheckBox* Dlg_Export::CK_EncloseEmailInAngleBrackets() const
{
    return control<QCheckBox>("CK_EncloseEmailInAngleBrackets");
}
QComboBox* Dlg_Export::Popup_Encoding() const
{
    return control<QComboBox>("Popup_Encoding");
}
QLabel* Dlg_Export::StaticText19() const
{
    return control<QLabel>("StaticText19");
}
QFrame* Dlg_Export::Separator3() const
{
    return control<QFrame>("Separator3");
}

void Dlg_Export::Canvas1_Paint(QPainter&) {}
void Dlg_Export::Canvas2_Paint(QPainter&) {}
void Dlg_Export::Canvas3_Paint(QPainter&) {}

void Dlg_Export::Canvas1_Opening()
{
    Canvas1()->setBackdrop(Icon_Cards());
}

void Dlg_Export::Canvas2_Opening()
{
    Canvas2()->setBackdrop(Icon_KO_Thick());
}

void Dlg_Export::Canvas3_Opening()
{
    Canvas3()->setBackdrop(Icon_OK_Thick());
}

// Sizes the label to its measured text plus 5 pixels and puts the popup at its right edge. For
// text 80 wide at x 20, the label becomes 85 wide and the popup moves from 119 to 105. The resize
// must come first, since the move reads the new width; the popup keeps its own size and height on
// the dialog.
void Dlg_Export::fitLabel(QLabel* label, QComboBox* popup)
{
    // The labels use the system font at its own size (stored size 0).
    const qint64 w = moToolbox::Graph_GetTextSizeinPixels(label->text(), QStringLiteral("System"), 0, false);
    label->resize(int(w) + 5, label->height());
    popup->move(label->x() + label->width(), popup->y());
}

void Dlg_Export::StaticText1_Opening()
{
    fitLabel(StaticText1(), Popup_FieldDelimiter());
}

void Dlg_Export::StaticText19_Opening()
{
    fitLabel(StaticText19(), Popup_Encoding());
}

void Dlg_Export::CK_ColumnHeaders_ValueChanged() {}
void Dlg_Export::Popup_Encoding_MouseEnter() {}

// Returns the one live dialog, creating it if needed but not showing it. The parent is read only
// at creation, so a later setParentWindow() does not move an existing dialog. The function hides
// the class of the same name, hence the class keyword here.
class Dlg_Export* Dlg_Export()
{
    if (!g_instance)
        g_instance = new class Dlg_Export(ferrovane::crawlwindow::parentWindow());
    return g_instance;
}
