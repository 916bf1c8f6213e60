// The work-queue list: a flat list of uniform rows whose cells the window paints. The rows the
// list has no item for, below the last one, are striped like the others. A double-click selects
// the row under the pointer and then reports itself with the click's modifiers.
#pragma once

#include <functional>

#include <QTreeView>

namespace ferrovane::crawlwindow {

class CellPaintDelegate;

class QueueListView : public QTreeView {
    Q_OBJECT
public:
    explicit QueueListView(QWidget* parent = nullptr);

    void setCellDelegate(CellPaintDelegate* delegate);
    std::function<void(Qt::KeyboardModifiers)> onDoublePressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CellPaintDelegate* m_delegate = nullptr;
};

} // namespace ferrovane::crawlwindow
