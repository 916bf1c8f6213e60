#include "updates/cWebInfoWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/Menu.h"
#include "platform/widgets/Canvas.h"
#include "text/Catalogue.h"
#include "updates/HtmlViewer.h"
#include "updates/ProgressWheel.h"
#include "app/AsEvent.h"
#include "updates/WindowLook.h"

namespace ferrovane::updates {

namespace {
constexpr QSize kDesignSize(900, 500);

QLabel* newLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                 const QColor& colour)
{
    QLabel* label = newPlainLabel(parent, name, font, colour, Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    return label;
}
} // namespace

cWebInfoWindow::cWebInfoWindow(const QString& title)
    : QDialog(nullptr)
{
    Layout(title);
    CreateControls();
}

void cWebInfoWindow::Layout(const QString& title)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(false);
    resize(kDesignSize);
    setMinimumSize(600, 300);
    setWindowTitle(title);
}

void cWebInfoWindow::CreateControls()
{
    m_viewer = new HtmlViewer(this);
    m_viewer->setObjectName(QStringLiteral("HTML_Viewer"));
    // The page is what the window's title names.
    m_viewer->setAccessibleName(windowTitle());
    connect(m_viewer, &HtmlViewer::documentComplete, this,
            [this](const QUrl& url) { asEvent([&] { HTML_Viewer_DocumentComplete(url); }); });
    // A failed load ends in the view too, with the reason in place of the page.
    connect(m_viewer, &HtmlViewer::loadFailed, this,
            [this](const QUrl& url, const QString&) { asEvent([&] { HTML_Viewer_DocumentComplete(url); }); });

    m_close = new QPushButton(kStandardButtons::kCloseBtn(), this);
    m_close->setObjectName(QStringLiteral("PB_Close"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, [this] { asEvent([&] { PB_Close_Pressed(); }); });

    m_wheel = new ProgressWheel(this);
    m_wheel->setObjectName(QStringLiteral("Progress_Wheel"));

    m_icon = new Canvas(this);
    m_icon->setObjectName(QStringLiteral("Canvas1"));
    m_icon->setAccessibleName(QStringLiteral("Program icon"));
    m_icon->onPaint = [this](QPainter& painter) {
        asEvent([&] { drawApplicationIcon(painter, m_icon->rect()); });
    };

    m_name = newLabel(this, "StaticText7", QStringLiteral("Ferrovane"),
                      systemFont(QApplication::font().pointSizeF(), true), kNameColour);
    m_version = newLabel(this, "StaticText4", QStringLiteral("-"), systemFont(10), kVersionColour);
    asEvent([this] { StaticText4_Opening(); });

    // The program's shortcuts (Quit, the window list) reach this window too.
    Menu::instance().addShortcutsTo(this);
    setTabOrder(m_viewer, m_close);
    placeControls();
}

// Locked to left, top, right and bottom: the viewer; to right and bottom: the button and the
// wheel; to left and bottom: the icon and the two labels.
void cWebInfoWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void cWebInfoWindow::placeControls()
{
    const int dw = width() - kDesignSize.width();
    const int dh = height() - kDesignSize.height();
    m_viewer->setGeometry(0, 0, 900 + dw, 443 + dh);
    m_close->setGeometry(780 + dw, 460 + dh, 100, 20);
    m_wheel->setGeometry(752 + dw, 463 + dh, 16, 16);
    m_icon->setGeometry(9, 456 + dh, 32, 32);
    m_name->setGeometry(50, 454 + dh, 420, 20);
    m_version->setGeometry(50, 472 + dh, 420, 20);
}

void cWebInfoWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        asEvent([this] { Event_Activated(); });
}

// Some window managers never activate a new window: the page must not wait for that.
void cWebInfoWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    asEvent([this] { Event_Activated(); });
}

// Return presses Close, the default button; Escape closes the window as Close does.
void cWebInfoWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        asEvent([this] { PB_Close_Pressed(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void cWebInfoWindow::Event_Activated()
{
    if (m_viewer->isLoading() || m_viewer->hasPage())
        return;
    m_viewer->load(pageAddress());
}

void cWebInfoWindow::HTML_Viewer_DocumentComplete(const QUrl&)
{
    if (m_wheel)
        m_wheel->setVisible(false);
}

void cWebInfoWindow::PB_Close_Pressed()
{
    close();
}

void cWebInfoWindow::StaticText4_Opening()
{
    m_version->setText(versionLineText());
}

} // namespace ferrovane::updates
