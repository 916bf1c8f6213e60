// The URL-lists window's remembered state: its bounds, the list's column widths and its sort.
// The bounds are kept as the frame's top-left corner and the window's own size, so that
// restoring what was saved puts the window back exactly, title bar or not.
#include "windows/lists/Dlg_Lists.h"

#include <QHeaderView>

#include "app/Main.h"
#include "platform/Screens.h"
#include "text/moToolbox.h"

// Widths and sort come first, so they are restored even when the stored position is rejected
// below. The bounds as finally applied are written back to the application object.
void Dlg_Lists::Interface_RestoreState()
{
    Main& app = App();
    LB_Addresses()->setColumnWidthsText(app.Prefs_ListWindow_ListColumnWidths);

    const qint64 c = app.Prefs_ListWindow_ListSortColumn;
    const qint64 d = app.Prefs_ListWindow_ListSortDirection;
    // A column outside the model falls back to column 0, unsorted. A good column with a direction
    // outside -1 to 1, say 5, keeps the current m_sortDirection.
    if (c < 0 || c >= m_rows->columnCount())
        setSort(0, 0);
    else
        setSort(int(c), d >= -1 && d <= 1 ? int(d) : m_sortDirection);

    qint64 left = app.Prefs_ListWindow_Left;
    qint64 top = app.Prefs_ListWindow_Top;
    if (!moToolbox::Screen_ValidCoordinates(left, top))
        return;
    QRect bounds(int(left), int(top), 0, 0);
    bounds.setWidth(int(std::max<qint64>(app.Prefs_ListWindow_Width, minimumWidth())));
    bounds.setHeight(int(std::max<qint64>(app.Prefs_ListWindow_Height, minimumHeight())));
    const QList<ferrovane::platform::ScreenArea> screens = ferrovane::platform::screens().screens();
    const auto screenAt = [&](const QRect& r) {
        // value() gives a default ScreenArea for an index outside the list, where at() would
        // require a valid one.
        return screens.value(moToolbox::Screen_Which(r.left(), r.top()));
    };
    if (screenAt(bounds).available.height() < height())
        bounds.setHeight(minimumHeight());
    if (screenAt(bounds).available.width() < width())
        bounds.setWidth(minimumWidth());
    move(bounds.topLeft());
    resize(bounds.size());

    app.Prefs_ListWindow_Top = bounds.top();
    app.Prefs_ListWindow_Left = bounds.left();
    app.Prefs_ListWindow_Height = bounds.height();
    app.Prefs_ListWindow_Width = bounds.width();
}

void Dlg_Lists::Interface_SaveState()
{
    Main& app = App();
    const QPoint corner = frameGeometry().topLeft();
    app.Prefs_ListWindow_Top = corner.y();
    app.Prefs_ListWindow_Left = corner.x();
    app.Prefs_ListWindow_Height = height();
    app.Prefs_ListWindow_Width = width();
    app.Prefs_ListWindow_ListColumnWidths = LB_Addresses()->columnWidthsText();
    app.Prefs_ListWindow_ListSortColumn = m_sortColumn;
    app.Prefs_ListWindow_ListSortDirection = m_sortDirection;
    app.Prefs_Save();
}

// Records the sort and marks the header without moving any row. headerPressed sorts the model
// itself, while a restore leaves the rows in the order they have.
void Dlg_Lists::setSort(int column, int direction)
{
    m_sortColumn = column;
    m_sortDirection = direction;
    QHeaderView* header = LB_Addresses()->horizontalHeader();
    // Qt knows no unsorted column: direction 0 shows no indicator.
    header->setSortIndicatorShown(direction != 0);
    header->setSortIndicator(column, direction < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Dlg_Lists::headerPressed(int column)
{
    // Pressing the column already sorted ascending gives -1, and any other press gives 1: three
    // presses on an unsorted column 0 go 1, -1, 1.
    const int direction = column == m_sortColumn && m_sortDirection == 1 ? -1 : 1;
    // The open editor's text must reach its row before the rows move, so that the sort compares
    // the new text.
    LB_Addresses()->commitEditing();
    setSort(column, direction);
    m_rows->sort(column, direction < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}
