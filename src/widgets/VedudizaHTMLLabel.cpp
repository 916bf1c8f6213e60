/*
 * Holds the label's properties and handles its paint, mouse and show events. Changing the text,
 * colour, spacing or alignment stores the value and asks for a paint, which takes the picture from
 * renderPicture and stretches it over the control. The same paint refills Links, so a press or a
 * move is tested against the links as last painted. Showing the label also ties it to its window's
 * screen changes, which repaint it at the new scale.
 */
#include "widgets/VedudizaHTMLLabel.h"

#include <cmath>

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

VedudizaHTMLLabel::VedudizaHTMLLabel(QWidget* parent)
    : QWidget(parent)
    , m_facility(std::make_unique<ferrovane::widgets::QtTextFacility>())
{
    // Without tracking, moves arrive only while a button is held and the pointer would not follow.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    installAccessibility();
}

VedudizaHTMLLabel::~VedudizaHTMLLabel() = default;

void VedudizaHTMLLabel::setText(const QString& value)
{
    mText = value;
    WorkText = value;
    update();
    announceText();
}

void VedudizaHTMLLabel::setLinkColor(const QColor& value)
{
    mLinkColor = value;
    // repaint() paints a visible label before it returns, while update(), used for the text and
    // the alignments, schedules a paint that later requests can join.
    repaint();
}

void VedudizaHTMLLabel::setCharacterSpacing(double value)
{
    mCharacterSpacing = value;
    repaint();
}

void VedudizaHTMLLabel::setLineSpacing(double value)
{
    // Values below 1 are raised to it: 0.5 and -2 both store 1.0.
    mLineSpacing = value < 1 ? 1.0 : value;
    repaint();
}

void VedudizaHTMLLabel::setTextAlign(qint64 value)
{
    mTextAlign = value;
    update();
}

void VedudizaHTMLLabel::setTextAlignVertical(qint64 value)
{
    mTextAlignVertical = value;
    update();
}

void VedudizaHTMLLabel::setTextFacility(std::unique_ptr<ferrovane::widgets::TextFacility> facility)
{
    m_facility = std::move(facility);
}

double VedudizaHTMLLabel::ScaleFactor() const
{
    return devicePixelRatioF();
}

const VedudizaHTMLLabel::LinkRecord* VedudizaHTMLLabel::LinkFromXY(int x, int y) const
{
    const double px = x;
    const double py = y;
    // Edges count as inside, and where rectangles overlap the link recorded first wins. The result
    // points into Links, so it holds only until Links next changes.
    for (size_t i = 0; i < Links.size(); ++i) {
        const LinkRecord& link = Links[i];
        if (link.X1 <= px && px <= link.X2 && link.Y1 <= py && py <= link.Y2)
            return &link;
    }
    return nullptr;
}

bool VedudizaHTMLLabel::Event_MouseDown(int x, int y)
{
    if (const LinkRecord* link = LinkFromXY(x, y)) {
        if (isSignalConnected(QMetaMethod::fromSignal(&VedudizaHTMLLabel::LinkClick))) {
            // The URL is copied because a slot may repaint the label, for instance through
            // setLinkColor; that empties Links and leaves the link pointer dangling.
            const QString url = link->URL;
            emit LinkClick(url);
        }
    }
    return false;
}

void VedudizaHTMLLabel::Event_MouseMove(int x, int y)
{
    setCursor(LinkFromXY(x, y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void VedudizaHTMLLabel::Event_Opening()
{
    emit Open();
}

void VedudizaHTMLLabel::Event_ScaleFactorChanged()
{
    repaint();
}

void VedudizaHTMLLabel::paintEvent(QPaintEvent*)
{
    const QImage picture = renderPicture();
    if (picture.isNull())
        return;
    QPainter painter(this);
    // The picture is in device pixels and the target rectangle in points: at scale factor 2, a
    // control 100 points wide is painted from a picture about 200 pixels wide.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width(), height()), picture,
                      QRectF(0, 0, picture.width(), picture.height()));
}

namespace {
int wholePoints(double v)
{
    // Rounding down keeps a position just left of or above the control outside it: -0.5 becomes
    // -1, where truncation would give 0.
    return int(std::floor(v));
}
} // namespace

void VedudizaHTMLLabel::mousePressEvent(QMouseEvent* event)
{
    Event_MouseDown(wholePoints(event->position().x()), wholePoints(event->position().y()));
    // The press is never claimed.
    event->ignore();
}

void VedudizaHTMLLabel::mouseMoveEvent(QMouseEvent* event)
{
    Event_MouseMove(wholePoints(event->position().x()), wholePoints(event->position().y()));
    event->ignore();
}

void VedudizaHTMLLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The handle differs from the watched one on the first show and after the label has moved to
    // another window. The old window's connections to this label are cut, so that its screen
    // changes no longer cause a repaint.
    if (QWindow* handle = window()->windowHandle(); handle && handle != m_watchedWindow) {
        if (m_watchedWindow)
            disconnect(m_watchedWindow, nullptr, this, nullptr);
        m_watchedWindow = handle;
        connect(handle, &QWindow::screenChanged, this, [this] { Event_ScaleFactorChanged(); });
    }
    if (!m_opened) {
        // The flag is set before the signal goes out, so a slot that hides and shows the label
        // again does not raise Open a second time.
        m_opened = true;
        Event_Opening();
    }
}
