/*
 * Paints list cells in two stages, background and then text, and gives each stage to a handler
 * first. A handler that is absent or returns false leaves its stage to the ordinary drawing. The
 * painter is moved to the cell's corner and clipped to it beforehand, so handlers and ordinary
 * drawing share the same local coordinates. The tooltip test repeats the text geometry of the
 * painting, so the two have to change together. A separate event filter gives plain labels the
 * same kind of tooltip, measured up to the control that covers them.
 */
#include "windows/crawl/CellPaintDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include "app/AsEvent.h"

namespace ferrovane::crawlwindow {

namespace {
// Left and right margin of the text and the gap after the picture; paint and isTextCut both count
// with it.
constexpr int kTextMargin = 3;

// Takes exactly a pixmap or an icon, the icon at 16 by 16. Other types, even those Qt could
// convert to a pixmap, give a null pixmap, which callers treat as no picture.
QPixmap pictureOf(const QVariant& value)
{
    if (value.canConvert<QPixmap>() && value.typeId() == QMetaType::QPixmap)
        return value.value<QPixmap>();
    if (value.typeId() == QMetaType::QIcon)
        return value.value<QIcon>().pixmap(16, 16);
    return {};
}

// Shows a label's whole text as its tooltip while the text is cut.
class WholeTextTip : public QObject {
public:
    // The label is the parent and so deletes the filter along with itself.
    explicit WholeTextTip(QLabel* label)
        : QObject(label)
        , m_label(label)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A tooltip set on the label itself wins: the event goes on to Qt's own handling.
        if (event->type() != QEvent::ToolTip || !m_label->toolTip().isEmpty())
            return false;
        const QString text = m_label->text();
        if (QFontMetrics(m_label->font()).horizontalAdvance(text) > room())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, m_label);
        else
            QToolTip::hideText();
        // The event is used up even when the text fits; by then a tooltip still on screen has been
        // hidden.
        return true;
    }

private:
    // The label's width up to the first control laid over it (one created after it, on its
    // right): the text is cut there.
    int room() const
    {
        QRect room = m_label->contentsRect();
        const QWidget* parent = m_label->parentWidget();
        if (!parent)
            return room.width();
        bool above = false;
        for (const QObject* child : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (child == m_label)
                above = true;
            else if (above && sibling && sibling->isVisible()) {
                // Moves the sibling into the label's coordinates: with the label at x 10 and the
                // sibling at x 70, its left edge is 60 and the room ends at 59, which makes 60
                // pixels.
                const QRect over = sibling->geometry().translated(-m_label->pos());
                // A sibling that starts at or before the label's left edge doesn't count. Each hit
                // narrows the room, so the leftmost cover decides in the end.
                if (over.intersects(room) && over.left() > room.left())
                    room.setRight(over.left() - 1);
            }
        }
        return room.width();
    }

    QLabel* m_label;
};
} // namespace

// Needs a label that exists. The new object isn't kept here because the label owns it.
void showWholeTextWhenCut(QLabel* label)
{
    new WholeTextTip(label);
}

CellPaintDelegate::CellPaintDelegate(int rowHeight, Background background, Text text, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
    , m_background(std::move(background))
    , m_text(std::move(text))
{
}

// Uses the same origin and clip as paint. The handler gets column 0 and its answer is ignored,
// since no ordinary drawing follows.
void CellPaintDelegate::paintEmptyRow(QPainter* painter, const QRect& rect, int row) const
{
    painter->save();
    painter->translate(rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), rect.size()));
    if (m_background)
        m_background(*painter, rect.size(), row, 0);
    painter->restore();
}

void CellPaintDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QSize size = option.rect.size();
    const qint64 row = index.row();
    const qint64 column = index.column();
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), size));

    bool backgroundDone = false;
    if (m_background)
        backgroundDone = asEvent([&] { return m_background(*painter, size, row, column); });
    if (!backgroundDone) {
        QStyleOptionViewItem opt = option;
        // The painter has already been moved to the cell, so the rectangle must start at 0, 0 or
        // the panel would be shifted twice.
        opt.rect = QRect(QPoint(0, 0), size);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    }

    const bool selected = option.state & QStyle::State_Selected;
    // Set before the text handler runs, so a colour the handler chooses lasts into the ordinary
    // text drawing below.
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    bool textDone = false;
    if (m_text)
        textDone = asEvent([&] { return m_text(*painter, size, row, column, kTextMargin, 0); });
    if (!textDone) {
        int x = kTextMargin;
        const QPixmap picture = pictureOf(index.data(Qt::DecorationRole));
        if (!picture.isNull()) {
            // Counts in logical pixels, so a 32 pixel picture with ratio 2 takes 16. The text then
            // starts at 3 + 16 + 3 = 22, and a cell 100 wide leaves it 75.
            const QSize p = picture.deviceIndependentSize().toSize();
            painter->drawPixmap(x, (size.height() - p.height()) / 2, picture);
            x += p.width() + kTextMargin;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            const Qt::Alignment align = alignment.isValid() ? Qt::Alignment(alignment.toInt())
                                                            : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
            const QRect area(x, 0, size.width() - x - kTextMargin, size.height());
            painter->setFont(option.font);
            // Measured after setFont, so the text is shortened with the font it is drawn in.
            const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width());
            painter->drawText(area, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        }
    }
    painter->restore();
}

// A column registered through setTextLeft counts from its own x and without a right margin.
// Otherwise the room is that of paint: 100 - 22 - 3 = 75 beside a 16 pixel picture, so a text 76
// wide is cut.
bool CellPaintDelegate::isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    int left = kTextMargin;
    int right = kTextMargin;
    if (const auto own = m_textLeft.constFind(index.column()); own != m_textLeft.constEnd()) {
        left = *own;
        right = 0;
    } else if (const QPixmap picture = pictureOf(index.data(Qt::DecorationRole)); !picture.isNull()) {
        left += picture.deviceIndependentSize().toSize().width() + kTextMargin;
    }
    return QFontMetrics(option.font).horizontalAdvance(text) > option.rect.width() - left - right;
}

bool CellPaintDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // An item with a tooltip of its own, and a text that fits, go to the base class.
    if (event && view && event->type() == QEvent::ToolTip && index.isValid()
        && !index.data(Qt::ToolTipRole).isValid() && isTextCut(option, index)) {
        // Passing the cell's rectangle lets Qt hide the tooltip once the mouse leaves the cell.
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                           option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize CellPaintDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

} // namespace ferrovane::crawlwindow
