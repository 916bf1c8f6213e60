// The work-queue list: a flat list of uniform rows whose cells the window paints. The rows the
// list has no item for, below the last one, are striped like the others. A double-click selects
// the row under the pointer and then reports itself with the click's modifiers. The list follows
// the crawl's newest row until the user scrolls away from the end, and again once they scroll
// back to it.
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

    // Makes the row the current one and scrolls to it, while the list follows; a user looking
    // at other rows keeps their place and their selection.
    void followRow(const QModelIndex& index);

    // An emptied list (a fresh crawl) follows again.
    void reset() override;

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CellPaintDelegate* m_delegate = nullptr;
    bool m_following = true;
    bool m_inFollow = false;
};

} // namespace ferrovane::crawlwindow
