// The URL-lists window's toolbar: New, Edit, Delete, a separator and Duplicate, each item named
// after its member.
#pragma once

#include <QAction>
#include <QToolBar>

class Toolbar_Lists : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar_Lists(QWidget* parent = nullptr);

    QAction* NewButton = nullptr;
    QAction* EditButton = nullptr;
    QAction* DeleteButton = nullptr;
    QAction* Separator1 = nullptr;
    QAction* DuplicateButton = nullptr;
};
