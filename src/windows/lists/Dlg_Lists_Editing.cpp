// The URL-lists window's editing: painting, the toolbar's actions, cell editing, the list-name
// menu, the toolbar state, dropped files and text, deleting and duplicating rows.
#include "windows/lists/Dlg_Lists.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "app/Main.h"
#include "app/Pictures.h"
#include "base/TextUtils.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/lists/PopupMenus.h"

using ferrovane::urllists::UrlListRow;

namespace {

// A dropped file larger than this is not read.
constexpr qint64 kMaxDroppedFileSize = 16 * 1024 * 1024;

// Selection wins over the stripes; otherwise even rows are light grey and odd rows white, starting
// with grey at row 0.
QColor backgroundOf(int row, bool selected)
{
    if (selected)
        return QColor(QRgb(0x2E8AF7));
    return row % 2 == 0 ? QColor(QRgb(0xF5F5F5)) : QColor(QRgb(0xFFFFFF));
}

} // namespace

void Dlg_Lists::LB_Addresses_Opening()
{
    // The headers and the check box of column 0 are the model's; files and text may be dropped.
    LB_Addresses()->setAcceptDrops(true);
    // In a scroll area the mouse and drag events arrive at the viewport, so it has to accept drops
    // as well as the list.
    LB_Addresses()->viewport()->setAcceptDrops(true);
}

bool Dlg_Lists::LB_Addresses_PaintCellBackground(QPainter& g, int row, int, const QStyleOptionViewItem& cell)
{
    g.fillRect(cell.rect, backgroundOf(row, cell.state & QStyle::State_Selected));
    return true;
}

bool Dlg_Lists::LB_Addresses_PaintCellText(QPainter& g, int, int column, QStyleOptionViewItem& cell)
{
    const bool selected = LB_Addresses()->selectionModel()->isSelected(cell.index);
    const QColor text = selected ? QColor(QRgb(0xFFFFFF)) : QColor(QRgb(0x000000));
    // Both text roles get the same colour, so the text of column 0, which is not drawn here, comes
    // out white on a selected row and black elsewhere whichever role is used.
    cell.palette.setColor(QPalette::Text, text);
    cell.palette.setColor(QPalette::HighlightedText, text);
    if (column == 0)
        return false;
    const QRect r = cell.rect;
    g.drawPixmap(r.left(), r.top() + 3, Icon_DoubleArrow());
    g.setFont(cell.font);
    g.setPen(text);
    // The arrow takes the first 14 pixels, so a cell 100 wide leaves 86 for the name. The max
    // keeps a column narrower than the arrow from asking for a negative width.
    const QString name = QFontMetrics(cell.font).elidedText(cell.text, Qt::ElideRight,
                                                            std::max(0, r.width() - 14));
    g.drawText(QPoint(r.left() + 14, r.top() + 14), name);
    return true;
}

void Dlg_Lists::ToolbarLists_Opening() {}

// Actions are told apart by object name, not by their text, which is translated. Edit, Delete and
// Duplicate check the selection themselves and do nothing without one.
void Dlg_Lists::ToolbarLists_Pressed(QAction* item)
{
    const QString name = item->objectName();
    const QList<int> selected = selectedRows();
    if (name == QLatin1String("NewButton")) {
        AddURL(QString(), GenericStrings::kDefault(), true);
        // Relies on AddURL appending: the new row is the last one, and its address opens for
        // editing at once.
        LB_Addresses()->editCell(m_rows->rowCount() - 1, 0);
    } else if (name == QLatin1String("EditButton")) {
        if (!selected.isEmpty())
            LB_Addresses()->editCell(selected.first(), 0);
    } else if (name == QLatin1String("DeleteButton")) {
        if (!selected.isEmpty())
            DeleteSelection();
    } else if (name == QLatin1String("DuplicateButton")) {
        if (!selected.isEmpty())
            Duplicate();
    }
}

void Dlg_Lists::LB_Addresses_DoublePressed()
{
    const QList<int> selected = selectedRows();
    // Status_Column was set by the latest cell press, so the edit opens in the column pressed, in
    // the topmost selected row.
    if (!selected.isEmpty())
        LB_Addresses()->editCell(selected.first(), int(Status_Column));
}

bool Dlg_Lists::LB_Addresses_CellPressed(int row, int column, int x, int y)
{
    Status_Column = column;
    // Only the arrow at the left of column 1 opens the menu: x of 14 does, x of 15 does not.
    // Status_Column is set before this test because a double press needs it for the other cells
    // too.
    if (column != 1 || x >= 15 || y > LB_Addresses()->verticalHeader()->defaultSectionSize())
        return false;

    QMenu menu(this);
    const QString rowName = m_rows->row(row).name;
    bool checked = false;
    for (const QString& name : ferrovane::urllists::menuNames(m_rows->rows())) {
        QAction* entry = menu.addAction(escapeMenuText(name));
        // The entry's text is escaped for the menu, so the plain name travels in the data and is
        // what gets stored in the row.
        entry->setData(name);
        // Names are compared without regard to case, and the flag lets only the first match carry
        // the check mark.
        if (!checked && name.compare(rowName, Qt::CaseInsensitive) == 0) {
            entry->setCheckable(true);
            entry->setChecked(true);
            checked = true;
        }
    }
    menu.addSeparator();
    QAction* editAs = menu.addAction(kStandardButtons::kEditAsBtn());
    editAs->setData(kStandardButtons::kEditAsBtn());

    const QPointer<Dlg_Lists> alive(this);
    QAction* chosen = ferrovane::popupMenus().popUp(menu);
    // While the menu is up the window may go away or rows may be removed, so both are checked
    // before row is used again. A menu left without a choice changes nothing.
    if (!alive || !chosen || row >= m_rows->rowCount())
        return true;
    const QString text = chosen->data().toString();
    if (text.compare(kStandardButtons::kEditAsBtn(), Qt::CaseInsensitive) == 0)
        LB_Addresses()->editCell(row, 1);
    else
        m_rows->setData(m_rows->index(row, 1), text);
    return true;
}

void Dlg_Lists::LB_Addresses_SelectionChanged()
{
    const bool any = LB_Addresses()->selectionModel()->hasSelection();
    Toolbar_Lists* toolbar = ToolbarLists();
    toolbar->EditButton->setEnabled(any);
    toolbar->DeleteButton->setEnabled(any);
    toolbar->DuplicateButton->setEnabled(any);
}

void Dlg_Lists::LB_Addresses_DropObject(const QMimeData* obj)
{
    if (!obj)
        return;
    // Each line becomes an enabled row in the default list, and the lines of one file or text are
    // appended in a single call.
    const auto addLines = [this](const QStringList& lines) {
        std::vector<UrlListRow> rows;
        rows.reserve(size_t(lines.size()));
        for (const QString& line : lines)
            rows.push_back({line, GenericStrings::kDefault(), true});
        m_rows->append(rows);
    };
    const QList<QUrl> urls = obj->urls();
    // The first URL decides: if it is a local file, the drop is handled as files and its text is
    // ignored. A link dragged from a browser therefore goes to the text branch below.
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        for (const QUrl& url : urls) {
            if (!url.isLocalFile())
                continue;
            // Only regular files of a sensible size: a pipe or a device would never end.
            const QFileInfo info(url.toLocalFile());
            if (info.isDir() || !info.isFile() || info.size() >= kMaxDroppedFileSize)
                continue;
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                return;
            // The read is capped as well, since the file can grow after its size was checked.
            const QByteArray bytes = file.read(kMaxDroppedFileSize);
            if (file.error() != QFileDevice::NoError)
                return;
            file.close();
            addLines(ferrovane::urllists::droppedLines(QString::fromUtf8(bytes), true));
        }
        return;
    }
    if (obj->hasText())
        addLines(ferrovane::urllists::droppedLines(obj->text(), false));
}

void Dlg_Lists::DeleteSelection()
{
    const QList<int> selected = selectedRows();
    if (selected.isEmpty())
        return;
    QString joined;
    // The addresses are joined only to learn whether any of them holds text. Rows that are all
    // blank, such as unused new ones, are removed without a question.
    for (int r : selected)
        joined += m_rows->row(r).url.trimmed();
    const QString& firstUrl = m_rows->row(selected.first()).url;
    // A single row is named in the question by its address; several rows get a general text.
    const QString message = selected.size() == 1
                                ? ferrovane::text::replaceFirst(kAlerts::kAlert_Remove(), u"%1", firstUrl)
                                : kAlerts::kAlertDeleteSelectedItems();
    if (!joined.trimmed().isEmpty()) {
        const QPointer<Dlg_Lists> alive(this);
        const qint64 answer = moToolbox::Interface_ShowAlert(
            3, GenericStrings::kCaution(), message, QString(), kStandardButtons::kOkBtn(),
            kStandardButtons::kCancelBtn(), QString(), true, false, nullptr, false);
        // Only answer 1 goes on to the removal. The window is checked first, because it may have
        // been closed while the alert was up.
        if (!alive || answer != 1)
            return;
    }
    // The rows are those selected when asked; a save while the alert was up changed none.
    m_rows->removeRowSet(selected);
}

void Dlg_Lists::Duplicate()
{
    const QList<int> selected = selectedRows();
    // Goes from the bottom selected row to the top. With rows 1 and 3 selected out of five, the
    // copy of row 3 becomes row 5 and that of row 1 becomes row 6. Appending leaves the earlier
    // row numbers valid throughout.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        // Taken by value, because AddURL grows the very list this row is read from.
        const UrlListRow copy = m_rows->row(*it);
        AddURL(copy.url, copy.name, copy.enabled);
    }
}

void Dlg_Lists::AddURL(const QString& url, const QString& listName, bool enabled)
{
    m_rows->append(UrlListRow{url, listName, enabled});
}

QList<int> Dlg_Lists::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : LB_Addresses()->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model promises no order. Sorting makes first() the topmost row, which the edit
    // commands and the delete question rely on.
    std::sort(rows.begin(), rows.end());
    return rows;
}
