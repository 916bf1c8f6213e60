// The preferences window's toolbar: four toggle items that choose the page shown.
#pragma once

#include <QToolBar>

class QAction;
class QActionGroup;

class Toolbar_Prefs : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar_Prefs(QWidget* parent = nullptr);

    QAction* GeneralButton = nullptr;
    QAction* FilesButton = nullptr;
    QAction* SkipButton = nullptr;
    QAction* NetworkButton = nullptr;

    // The items in toolbar order.
    QList<QAction*> items() const { return {GeneralButton, FilesButton, SkipButton, NetworkButton}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps exactly the item of the shown page pressed.
    QActionGroup* m_group = nullptr;
};
