// The crawl window.
#pragma once

#include <QMainWindow>

#include "app/Menu.h"

class Dlg_Dumper : public QMainWindow, public MenuClient {
    Q_OBJECT
public:
    Dlg_Dumper();
    ~Dlg_Dumper() override;

    qint64 WindowNumber = 0;
    // Crawl mode: 1 whole web site, 0 this page only.
    qint64 CrawlMode = 1;

    bool menuAction(const QString& name) override;
    void Event_MenuBarSelected() override;

    void Event_Opening();
    void Event_Activated();
    void Event_Deactivated();
    void Event_Closing();

    // The window's Window-menu item by its number: the template item for window 0.
    cWindowMenuItem* windowMenuItem() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closed = false;
};
