// The about box: the application icon, name and version, the maker's logo and the copyright
// line, with a tools button for the licence agreement and the factory reset. At most one is
// open; closing it discards it.
#pragma once

#include <functional>

#include <QHash>
#include <QWidget>

#include "app/Menu.h"

class QFrame;
class QLabel;

namespace ferrovane {
class Canvas;
}

class Dlg_About : public QWidget, public MenuClient {
    Q_OBJECT
public:
    Dlg_About();

    QLabel* ST_Version() const;
    QLabel* StaticText1() const;
    QLabel* StaticText7() const;
    ferrovane::Canvas* Canvas1() const;
    ferrovane::Canvas* CV_Tools() const;
    ferrovane::Canvas* Canvas4() const;
    QFrame* Separator1() const;
    QFrame* Separator2() const;

    // The tools menu at the mouse pointer: the licence agreement, or the factory reset after
    // the user confirms it. Always false.
    bool CV_Tools_MouseDown(ferrovane::Canvas& canvas, qint64 x, qint64 y);
    // Closes the about box; false.
    bool _FileClose_Action();

    bool menuAction(const QString& name) override;
    void Event_MenuBarSelected() override;

    // The open about box, or null; unlike the accessor it never opens one.
    static Dlg_About* openWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the box, as File > Close does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ST_Version_Opening(QLabel& label);
    void StaticText1_Opening(QLabel& label);
    void Canvas1_Paint(ferrovane::Canvas& canvas, QPainter& g);
    void Canvas4_Paint(ferrovane::Canvas& canvas, QPainter& g);
    void AddMenuHandlers();
    void Event_Opening();

    template <class T>
    T* control(const char* name) const;

    QHash<QString, std::function<bool()>> m_menuHandlers;
};

// The open about box; creates one when none is open. (It hides the class name: elsewhere the
// class is written "class Dlg_About".)
Dlg_About& Dlg_About();
