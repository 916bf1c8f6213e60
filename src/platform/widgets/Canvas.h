// A canvas control: it shows a backdrop picture at its top-left corner, unscaled, over a
// transparent background, and passes paints and mouse presses to handlers.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_backdrop;
};

} // namespace ferrovane
