// A plain canvas control for the review window: it paints, and reports the pointer entering it
// and presses on it, through handlers its window attaches. Transparent; never takes the focus.
#pragma once

#include <functional>

#include <QWidget>

namespace ferrovane::review {

class PaintCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaintCanvas(QWidget* parent = nullptr);

    std::function<void(QPainter&)> onPaint;
    std::function<void()> onMouseEnter;
    // Returns whether the press is claimed.
    std::function<bool(int x, int y)> onMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Draws the whole of picture stretched to the canvas, whatever its size and proportions.
void drawStretched(QPainter& painter, const QWidget& canvas, const QPixmap& picture);

} // namespace ferrovane::review
