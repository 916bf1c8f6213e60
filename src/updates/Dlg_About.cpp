/*
 * Builds the about box in code, keeps track of the one that is open and routes its close commands.
 * The constructor creates the named child controls first, then registers the menu handlers and
 * runs the opening steps that fill in the texts. Paint and mouse callbacks go through asEvent to
 * the member handlers. File > Close and Escape both end in _FileClose_Action, and closeEvent then
 * clears g_about, which the accessor uses to decide whether to build a new box.
 */
#include "updates/Dlg_About.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>

#include "app/Pictures.h"
#include "base/Failure.h"
#include "platform/widgets/Canvas.h"
#include "text/Catalogue.h"
#include "app/AsEvent.h"
#include "updates/WindowLook.h"

using namespace ferrovane;
using namespace ferrovane::updates;

namespace {

// A QPointer turns null by itself when the window is destroyed. The word "class" is needed because
// the function Dlg_About hides the type's name.
QPointer<class Dlg_About> g_about;

QLabel* newLabel(QWidget* parent, const char* name, const QRect& geometry, const QFont& font,
                 const QColor& colour)
{
    QLabel* label = newPlainLabel(parent, name, font, colour, Qt::AlignHCenter | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

Canvas* newCanvas(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* canvas = new Canvas(parent);
    canvas->setObjectName(QLatin1String(name));
    canvas->setGeometry(geometry);
    return canvas;
}

QFrame* newSeparator(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setGeometry(geometry);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// CustomizeWindowHint limits the title bar to the parts listed here, so there is no maximise
// button to go with the fixed size.
Dlg_About::Dlg_About()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Dlg_About"));
    // Closing deletes the object, so it has to be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(420, 233);

    QLabel* version = newLabel(this, "ST_Version", QRect(0, 106, 420, 20), systemFont(10), kVersionColour);
    QLabel* copyright = newLabel(this, "StaticText1", QRect(8, 171, 405, 20), smallSystemFont(),
                                 kVersionColour);
    copyright->setWordWrap(true);
    // StaticText1_Opening replaces this below with the one-line form.
    copyright->setText(Version::kAppCopyright());
    QLabel* name = newLabel(this, "StaticText7", QRect(0, 81, 420, 25), systemFont(18, true), kNameColour);
    name->setText(QStringLiteral("Ferrovane"));

    Canvas* icon = newCanvas(this, "Canvas1", QRect(178, 16, 64, 64));
    icon->onPaint = [this, icon](QPainter& g) { asEvent([&] { Canvas1_Paint(*icon, g); }); };
    icon->setAccessibleName(QStringLiteral("Program icon"));
    Canvas* tools = newCanvas(this, "CV_Tools", QRect(386, 11, 26, 18));
    tools->setAccessibleName(QStringLiteral("Tools"));
    tools->setBackdrop(Btn_small_others());
    tools->setCursor(Qt::PointingHandCursor);
    // The handler's answer leaves the asEvent block through claimed, which stays false if the
    // handler does not run to its end.
    tools->onMouseDown = [this, tools](QPoint at) {
        bool claimed = false;
        asEvent([&] { claimed = CV_Tools_MouseDown(*tools, at.x(), at.y()); });
        return claimed;
    };
    Canvas* logo = newCanvas(this, "Canvas4", QRect(165, 147, 90, 20));
    logo->onPaint = [this, logo](QPainter& g) { asEvent([&] { Canvas4_Paint(*logo, g); }); };
    logo->setAccessibleName(QStringLiteral("Maker's logo"));
    newSeparator(this, "Separator1", QRect(8, 191, 405, 4));
    newSeparator(this, "Separator2", QRect(8, 135, 405, 4));

    // The opening steps come after all controls exist, so they can use the accessors.
    AddMenuHandlers();
    asEvent([&] { ST_Version_Opening(*version); });
    asEvent([&] { StaticText1_Opening(*copyright); });
    Event_Opening();
}

// Looks a control up by the object name given in the constructor, so the names there and in the
// accessors must match. A missing name or a wrong type throws, and callers never get null.
template <class T>
T* Dlg_About::control(const char* name) const
{
    T* found = findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!found)
        throw ferrovane::NilObjectException();
    return found;
}

QLabel* Dlg_About::ST_Version() const
{
    return control<QLabel>("ST_Version");
}
QLabel* Dlg_About::StaticText1() const
{
    return control<QLabel>("StaticText1");
}
QLabel* Dlg_About::StaticText7() const
{
    return control<QLabel>("StaticText7");
}
Canvas* Dlg_About::Canvas1() const
{
    return control<Canvas>("Canvas1");
}
Canvas* Dlg_About::CV_Tools() const
{
    return control<Canvas>("CV_Tools");
}
Canvas* Dlg_About::Canvas4() const
{
    return control<Canvas>("Canvas4");
}
QFrame* Dlg_About::Separator1() const
{
    return control<QFrame>("Separator1");
}
QFrame* Dlg_About::Separator2() const
{
    return control<QFrame>("Separator2");
}

void Dlg_About::ST_Version_Opening(QLabel& label)
{
    label.setText(versionLineText());
}

void Dlg_About::StaticText1_Opening(QLabel& label)
{
    // "\r\n" stands first so that the pair counts as one break: "A\r\nB" becomes "A - B", not "A -
    // - B".
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    label.setText(Version::kAppCopyright().replace(lineBreak, QStringLiteral(" - ")));
}

void Dlg_About::Canvas1_Paint(Canvas& canvas, QPainter& g)
{
    drawApplicationIcon(g, canvas.rect());
}

void Dlg_About::Canvas4_Paint(Canvas&, QPainter& g)
{
    // Lightness runs from 0 to 255, so the darker half takes the inverted logo. It is read at each
    // paint, so a changed palette shows at the next repaint.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const QPixmap& logo = dark ? LogoTalvenor_Inverted() : LogoTalvenor();
    g.drawPixmap(0, 0, logo);
}

void Dlg_About::AddMenuHandlers()
{
    // menuAction finds the handler by this exact key.
    m_menuHandlers.insert(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    // File > Close and the program's other shortcuts reach this window.
    Menu::instance().addShortcutsTo(this);
}

void Dlg_About::Event_Opening() {}

bool Dlg_About::_FileClose_Action()
{
    // The accessor, not the class's own name, which inside the class means the class.
    ::Dlg_About().close();
    return false;
}

void Dlg_About::keyPressEvent(QKeyEvent* event)
{
    // Just the bare key closes the box; Shift+Escape, for one, goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        ferrovane::asEvent([this] { _FileClose_Action(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Dlg_About::menuAction(const QString& name)
{
    // value() gives an empty function for an unknown name; the test below keeps it from being
    // called, and the answer is false.
    const auto handler = m_menuHandlers.value(name);
    return handler && handler();
}

void Dlg_About::Event_MenuBarSelected()
{
    FileClose()->setEnabled(true);
}

void Dlg_About::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // WA_DeleteOnClose deletes the object later, from the event loop, so the pointer would still
    // find the closing box. Clearing it now lets the accessor build a new one at once. The
    // comparison protects a tracked box when another instance closes.
    if (g_about == this)
        g_about = nullptr;
}

class Dlg_About* Dlg_About::openWindow()
{
    return g_about;
}

// Builds and shows the box on first use and returns the same one until it closes. Code that must
// not open a box uses openWindow().
class Dlg_About& Dlg_About()
{
    if (!g_about) {
        g_about = new class Dlg_About;
        g_about->show();
    }
    return *g_about;
}
