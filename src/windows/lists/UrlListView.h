// The URL-lists window's list box: a table view that reports cell presses with the press
// position inside the cell, double presses and drops to its window, keeps its column-widths
// text, and commits an open cell editor on request.
#pragma once

#include <functional>

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "windows/lists/ColumnWidths.h"

class QLineEdit;
class QMimeData;

namespace ferrovane {

// Paints the cells through the window's painting handlers and edits them in a line editor whose
// whole text is selected.
class UrlListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Painter =
        std::function<bool(QPainter& g, const QStyleOptionViewItem& cell, const QModelIndex& index)>;
    explicit UrlListDelegate(QObject* parent = nullptr);

    Painter paintBackground;
    // May change the option's text colours; returns true when it drew the whole content itself.
    std::function<bool(QPainter& g, QStyleOptionViewItem& cell, const QModelIndex& index)> paintText;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    // Writes an open editor's text into the model and closes the editor.
    void commitOpenEditor();

private:
    mutable QPointer<QLineEdit> m_editor;
};

class UrlListView : public QTableView {
    Q_OBJECT
public:
    explicit UrlListView(QWidget* parent = nullptr);

    // Runs for every press on a cell with the press's position inside it; true: handled there.
    std::function<bool(int row, int column, int x, int y)> onCellPressed;
    std::function<void()> onDoublePressed;
    std::function<void(const QMimeData* data)> onDrop;
    // Delete or Backspace pressed while no cell is being edited.
    std::function<void()> onDeletePressed;

    UrlListDelegate* urlDelegate() const { return m_delegate; }

    // The widths text as given, or after the user resized a column, as the columns' shares of the
    // list's width. A malformed or empty text leaves the design's widths in place.
    void setColumnWidthsText(const QString& text);
    QString columnWidthsText() const { return formatColumnWidths(m_widths); }
    void applyColumnWidths();

    // Commits a cell editor that is still open, as leaving the window ends editing.
    void commitEditing();
    // Starts editing the cell with its whole text selected.
    void editCell(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Also runs when a scroll bar comes or goes: the shares follow the visible width.
    void updateGeometries() override;

private:
    void columnResizedByUser(int column);

    UrlListDelegate* m_delegate = nullptr;
    QList<ColumnWidth> m_widths;
    bool m_applying = false;
};

} // namespace ferrovane
