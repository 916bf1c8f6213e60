// The crawl window's toolbar: eleven items in a fixed order, each an action named as its item.
// Other code changes only the items' enabled flags and DumpButton's caption.
#pragma once

#include <QToolBar>

class QAction;

class Toolbar_Main : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar_Main(QWidget* parent = nullptr);

    QAction* DumpButton = nullptr;
    QAction* PauseButton = nullptr;
    QAction* StopButton = nullptr;
    QAction* Separator1 = nullptr;
    QAction* ListsButton = nullptr;
    QAction* Separator2 = nullptr;
    QAction* ResetButton = nullptr;
    QAction* ExportButton = nullptr;
    QAction* FlexibleSpace = nullptr;
    QAction* HelpButton = nullptr;
    QAction* PreferencesButton = nullptr;
};
