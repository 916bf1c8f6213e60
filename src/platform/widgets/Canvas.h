// A canvas control: it shows a backdrop picture at its top-left corner, unscaled, over a
// transparent background, and passes paints, mouse presses and the pointer's entry to handlers.
#pragma once

#include <functional>

#include <QPixmap>
#include <QWidget>

namespace ferrovane {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    const QPixmap& backdrop() const { return m_backdrop; }
    // A null picture shows nothing.
    void setBackdrop(const QPixmap& picture);

    // Runs after the backdrop is drawn.
    std::function<void(QPainter&)> onPaint;
    // A press at a point of the canvas; true takes the press over.
    std::function<bool(QPoint)> onMouseDown;
    // The pointer has entered the canvas.
    std::function<void()> onMouseEnter;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QPixmap m_backdrop;
};

} // namespace ferrovane
