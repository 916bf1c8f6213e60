// A canvas: a control that shows a backdrop picture from its top-left corner, transparent and
// never focused; its Paint event adds to the backdrop.
#pragma once

#include <functional>

#include <QPixmap>
#include <QWidget>

namespace ferrovane {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    void setBackdrop(const QPixmap& picture);
    const QPixmap& backdrop() const { return m_backdrop; }
    // The Paint event's handler, run after the backdrop is drawn.
    std::function<void(QPainter&)> onPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_backdrop;
};

} // namespace ferrovane
