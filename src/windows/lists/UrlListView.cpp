/*
 * Draws, edits and sizes the list's cells, and hands presses, drops and the delete keys to
 * callbacks set from outside. The delegate remembers the open line editor so that it can be
 * committed on request. Column widths are kept in m_widths: layout changes turn them into pixels,
 * a user's resize turns pixels back into percentages, and m_applying keeps the two directions
 * apart.
 */
#include "windows/lists/UrlListView.h"

#include <cmath>

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "app/AsEvent.h"

namespace ferrovane {

namespace {
const QList<ColumnWidth> kDesignWidths = {{ColumnWidth::Kind::Percent, 80}, {ColumnWidth::Kind::Percent, 20}};
}

UrlListDelegate::UrlListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Background first, then text, each between save and restore so that a handler's painter settings
// do not carry over. The standard painting takes over when paintText is unset or returns false.
void UrlListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    painter->save();
    if (paintBackground)
        paintBackground(*painter, opt, index);
    painter->restore();
    // The background is the handler's; the style draws no selection of its own.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = Qt::NoBrush;
    painter->save();
    const bool drawn = paintText && paintText(*painter, opt, index);
    painter->restore();
    if (!drawn)
        QStyledItemDelegate::paint(painter, opt, index);
}

QWidget* UrlListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The QPointer becomes null when the editor is deleted, so commitOpenEditor does not reach a
    // dead widget.
    m_editor = editor;
    return editor;
}

void UrlListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(index.data(Qt::EditRole).toString());
    line->selectAll();
}

void UrlListDelegate::commitOpenEditor()
{
    if (QLineEdit* editor = m_editor) {
        // The text is committed before the close, which gives up the editor.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

UrlListView::UrlListView(QWidget* parent)
    : QTableView(parent)
    , m_delegate(new UrlListDelegate(this))
    , m_widths(kDesignWidths)
{
    setItemDelegate(m_delegate);
    // setColumnWidth raises this signal too; m_applying separates the program's own changes from
    // the user's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_applying)
            columnResizedByUser(column);
    });
}

void UrlListView::setColumnWidthsText(const QString& text)
{
    m_widths = parseColumnWidths(text).value_or(kDesignWidths);
    applyColumnWidths();
}

void UrlListView::applyColumnWidths()
{
    // Setting a width can lead back here through updateGeometries, and the flag ends that loop.
    if (!model() || m_applying)
        return;
    const int columns = model()->columnCount();
    const QList<int> pixels = columnPixels(m_widths, columns, viewport()->width());
    m_applying = true;
    for (int c = 0; c < columns; ++c)
        setColumnWidth(c, pixels[c]);
    m_applying = false;
}

void UrlListView::columnResizedByUser(int column)
{
    if (!model())
        return;
    const int columns = model()->columnCount();
    const int width = viewport()->width();
    // The last column gives or takes what the resized one took or gave.
    if (column < columns - 1) {
        // In a list 500 pixels wide, dragging column 0 to 300 leaves 200 for the last column. If
        // the others already fill the width, it gets 0.
        int others = 0;
        for (int c = 0; c < columns - 1; ++c)
            others += columnWidth(c);
        // The flag also stops applyColumnWidths from putting the old widths back before m_widths
        // is replaced below.
        m_applying = true;
        setColumnWidth(columns - 1, std::max(0, width - others));
        m_applying = false;
    }
    // At least 1, so that a list without width does not divide by zero.
    const double available = std::max(1, width);
    QList<ColumnWidth> widths;
    // Percentages are rounded to one decimal: 123 pixels of 500 give 246, then 24.6.
    for (int c = 0; c < model()->columnCount(); ++c)
        widths << ColumnWidth{ColumnWidth::Kind::Percent,
                              std::round(columnWidth(c) * 1000.0 / available) / 10.0};
    m_widths = widths;
}

void UrlListView::commitEditing()
{
    m_delegate->commitOpenEditor();
}

void UrlListView::editCell(int row, int column)
{
    const QModelIndex index = model()->index(row, column);
    setCurrentIndex(index);
    edit(index);
}

void UrlListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && onCellPressed) {
        const QPoint inCell = event->position().toPoint() - visualRect(index).topLeft();
        bool handled = false;
        asEvent([&] { handled = onCellPressed(index.row(), index.column(), inCell.x(), inCell.y()); });
        // A handled press does not reach QTableView, so it neither changes the selection nor
        // starts an edit there.
        if (handled) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void UrlListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class runs first, so its own handling of the double click is over when the callback
    // starts.
    QTableView::mouseDoubleClickEvent(event);
    if (onDoublePressed)
        asEvent([&] { onDoublePressed(); });
}

void UrlListView::keyPressEvent(QKeyEvent* event)
{
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // Keys on the numeric keypad carry this modifier; without the mask its Delete key would not
    // match NoModifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (deleteKey && modifiers == Qt::NoModifier && state() != EditingState && onDeletePressed) {
        asEvent([&] { onDeletePressed(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void UrlListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Accepted here as well because the base class judges a move by the model's flags, and the model
// sets no drop flag.
void UrlListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void UrlListView::dropEvent(QDropEvent* event)
{
    if (onDrop)
        asEvent([&] { onDrop(event->mimeData()); });
    event->acceptProposedAction();
}

void UrlListView::resizeEvent(QResizeEvent* event)
{
    // The widths are recomputed after the base class has handled the new size.
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void UrlListView::updateGeometries()
{
    QTableView::updateGeometries();
    applyColumnWidths();
}

} // namespace ferrovane
