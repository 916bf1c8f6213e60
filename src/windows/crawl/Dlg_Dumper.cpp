#include "windows/crawl/Dlg_Dumper.h"

#include <QCloseEvent>
#include <QMenuBar>

#include "app/Main.h"
#include "text/Catalogue.h"

Dlg_Dumper::Dlg_Dumper()
{
    setObjectName(QStringLiteral("Dlg_Dumper"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(new QWidget(this));
    setMenuBar(Menu::instance().createMenuBar(this));
    resize(640, 437);
    setMinimumSize(600, 437);
    setWindowTitle(GenericStrings::kUntitled());
    Event_Opening();
}

Dlg_Dumper::~Dlg_Dumper() = default;

void Dlg_Dumper::Event_Opening()
{
    App().MainWindowCount += 1;
    App().Window_Count += 1;
    CrawlMode = App().Prefs_ExtractLinks;
}

cWindowMenuItem* Dlg_Dumper::windowMenuItem() const
{
    if (WindowNumber >= 1)
        return App().WindowMenuItem.at(int(WindowNumber));
    return WindowMenuUntitled(-1);
}

void Dlg_Dumper::Event_Activated()
{
    if (cWindowMenuItem* item = windowMenuItem())
        item->setChecked(true);
}

void Dlg_Dumper::Event_Deactivated()
{
    if (cWindowMenuItem* item = windowMenuItem())
        item->setChecked(false);
}

void Dlg_Dumper::Event_Closing()
{
    Main& app = App();
    app.MainWindowCount -= 1;
    app.Window_Count -= 1;
    const QRect g = geometry();
    app.Prefs_Window_Left = g.left();
    app.Prefs_Window_Top = g.top();
    app.Prefs_Window_Height = g.height();
    app.Prefs_Window_Width = g.width();
    app.Prefs_ExtractLinks = CrawlMode;
    app.Prefs_Save();
    if (WindowNumber >= 1) {
        if (cWindowMenuItem* item = app.WindowMenuItem.at(int(WindowNumber)))
            Menu::instance().removeWindowItem(item);
    } else {
        WindowMenuUntitled(-1)->setVisible(false);
    }
    app.DumperDlg = nullptr;
}

bool Dlg_Dumper::menuAction(const QString& name)
{
    if (name == QLatin1String("FileClose"))
        close();
    return false;
}

void Dlg_Dumper::Event_MenuBarSelected()
{
    Menu& menu = Menu::instance();
    menu.item(QStringLiteral("DumpStart"))->setEnabled(true);
    menu.item(QStringLiteral("FileClose"))->setEnabled(true);
    menu.item(QStringLiteral("EditPreferences"))->setEnabled(true);
}

void Dlg_Dumper::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activated();
        else
            Event_Deactivated();
        Menu::instance().evaluate();
    }
    QMainWindow::changeEvent(event);
}

void Dlg_Dumper::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        Event_Closing();
    }
    event->accept();
}
