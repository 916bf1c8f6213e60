// The URL-lists window: every row of every named list of start URLs in one list box, edited in
// place and saved to the settings whenever the window is left. Defined in files by topic: the
// window here, the editing in Dlg_Lists_Editing.cpp, the store in Dlg_Lists_Store.cpp, the
// remembered bounds and sort in Dlg_Lists_State.cpp.
#pragma once

#include <functional>

#include <QFrame>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "app/Menu.h"
#include "windows/lists/Toolbar_Lists.h"
#include "windows/lists/UrlListModel.h"
#include "windows/lists/UrlListView.h"

class QMimeData;

class Dlg_Lists : public QMainWindow, public MenuClient {
    Q_OBJECT
public:
    Dlg_Lists();
    ~Dlg_Lists() override;

    // The column of the last cell press in LB_Addresses.
    qint64 Status_Column = 0;
    // The crawl window whose start-URL box follows every save; taken once, at the opening.
    QPointer<QWidget> ParentWindow;

    void Layout();
    void CreateControls();
    void _CreateControls0();

    Toolbar_Lists* ToolbarLists() const;
    QFrame* ToolbarSeparator() const;
    ferrovane::UrlListView* LB_Addresses() const;
    ferrovane::UrlListModel* rows() const { return m_rows; }

    void ToolbarLists_Opening();
    void ToolbarLists_Pressed(QAction* item);
    bool LB_Addresses_PaintCellBackground(QPainter& g, int row, int column, const QStyleOptionViewItem& cell);
    bool LB_Addresses_PaintCellText(QPainter& g, int row, int column, QStyleOptionViewItem& cell);
    void LB_Addresses_Opening();
    void LB_Addresses_DoublePressed();
    bool LB_Addresses_CellPressed(int row, int column, int x, int y);
    void LB_Addresses_SelectionChanged();
    void LB_Addresses_DropObject(const QMimeData* obj);
    void AddMenuHandlers();
    void Event_Opening();
    void Event_Deactivated();
    void Event_Closing();
    void Event_MenuBarSelected() override;
    bool _EditSelectAllMenu_Action();
    bool _FileClose_Action();
    void DeleteSelection();
    void SaveList();
    void LoadList();
    void Duplicate();
    void Interface_RestoreState();
    void Interface_SaveState();
    void AddURL(const QString& url, const QString& listName, bool enabled);

    bool menuAction(const QString& name) override;

    // The sort on view: the sorting column and its direction, -1 descending, 0 none, 1 ascending.
    int sortColumn() const { return m_sortColumn; }
    int sortDirection() const { return m_sortDirection; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QList<int> selectedRows() const;
    void setSort(int column, int direction);
    void headerPressed(int column);

    ferrovane::UrlListModel* m_rows = nullptr;
    QHash<QString, std::function<bool()>> m_menuHandlers;
    int m_sortColumn = 1;
    int m_sortDirection = 0;
    // A save before the rows are loaded would store an empty table.
    bool m_loaded = false;
    bool m_closed = false;
};

// The open URL-lists window, or a new one, built and opened but not shown.
Dlg_Lists* Dlg_Lists();

namespace ferrovane::urllists {
// The crawl window's Lists button, once it has made itself Main.ParentWindow: shows the URL-lists
// window and brings it to the front.
void showListsWindow();
} // namespace ferrovane::urllists
