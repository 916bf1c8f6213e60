// A canvas control: transparent, never focused, drawn by its owner's paint handler and
// reporting mouse presses to its owner.
#pragma once

#include <functional>

#include <QWidget>

namespace ferrovane::updates {

class cCanvas : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(cCanvas&, QPainter&)>;
    using MouseDownHandler = std::function<bool(cCanvas&, qint64 x, qint64 y)>;

    explicit cCanvas(QWidget* parent);
    void setPaintHandler(PaintHandler handler) { m_paint = std::move(handler); }
    void setMouseDownHandler(MouseDownHandler handler) { m_mouseDown = std::move(handler); }
    // A picture drawn under the paint handler at the top-left corner, at its own size.
    void setBackdrop(const QPixmap& picture);
    const QPixmap& backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PaintHandler m_paint;
    MouseDownHandler m_mouseDown;
    QPixmap m_backdrop;
};

} // namespace ferrovane::updates
