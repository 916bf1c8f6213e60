// The start-URL box (one line, mirrored into the title and the Window menu, Return starts) and
// the crawl-mode selector with its display.
#include "windows/crawl/Dlg_Dumper.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "app/Pictures.h"
#include "text/Catalogue.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/StartURLBox.h"

void Dlg_Dumper::CB_URL_Opening()
{
    m_CB_URL->lineEdit()->setAcceptDrops(true);
}

bool Dlg_Dumper::CB_URL_KeyDown(const QString& key)
{
    if (!key.isEmpty()) {
        // Return and Enter arrive as 13; character 3 is Ctrl+C here, which copies.
        if (key.at(0).unicode() == 13)
            Dump_Start();
    }
    return false;
}

void Dlg_Dumper::CB_URL_TextChanged()
{
    // Each write raises this handler again, nested; the nested run finds nothing to remove.
    for (const QChar c : {QChar(13), QChar(10), QChar(9)}) {
        const QString text = m_CB_URL->currentText();
        if (text.contains(c))
            m_CB_URL->setEditText(QString(text).remove(c));
    }
    const QString text = m_CB_URL->currentText();
    setTitle(text);
    if (cWindowMenuItem* item = windowMenuItem())
        item->setText(escapeMenuText(text));
    Menu::instance().evaluate();
}

void Dlg_Dumper::CB_URL_DropObject(const QMimeData* item, Qt::DropAction)
{
    QString firstLine;
    if (dropText(item, &firstLine))
        m_CB_URL->setEditText(firstLine);
}

void Dlg_Dumper::CB_URL_FocusReceived()
{
    FocusedControl = m_CB_URL;
    Undo_Buffer = m_CB_URL->currentText();
    Menu::instance().evaluate();
}

void Dlg_Dumper::CB_URL_FocusLost()
{
    FocusedControl = nullptr;
    Menu::instance().evaluate();
}

void Dlg_Dumper::Canvas2_Opening()
{
    m_Canvas2->setBackdrop(Icon_DoubleArrow());
}

bool Dlg_Dumper::Canvas2_MouseDown(qint64, qint64)
{
    chooseCrawlMode(QCursor::pos());
    return false;
}

void Dlg_Dumper::chooseCrawlMode(const QPoint& at)
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("CrawlModeMenu"));
    QAction* site = menu.addAction(QIcon(Icon_Menu_Server()), Multilingua::kWebSite());
    site->setCheckable(true);
    site->setChecked(m_session->settings().Prefs_ExtractLinks == 1);
    QAction* page = menu.addAction(QIcon(Icon_Menu_WebPage()), Multilingua::kSinglePage());
    page->setCheckable(true);
    page->setChecked(m_session->settings().Prefs_ExtractLinks == 0);

    // From the keyboard the current mode is the item under the focus.
    menu.setActiveAction(m_session->settings().Prefs_ExtractLinks == 1 ? site : page);

    const QPointer<Dlg_Dumper> self(this);
    QAction* chosen = menu.exec(at);
    // The window may have closed while the menu was open.
    if (!self || !chosen)
        return;
    if (chosen->text() == Multilingua::kWebSite())
        m_session->setExtractLinks(1);
    else if (chosen->text() == Multilingua::kSinglePage())
        m_session->setExtractLinks(0);
    Interface_SelectDumpType();
}

void Dlg_Dumper::Interface_SelectDumpType()
{
    if (m_session->settings().Prefs_ExtractLinks == 1) {
        m_Canvas3->setBackdrop(Icon_Menu_Server());
        m_StaticText10->setText(Multilingua::kWebSite());
    } else {
        m_Canvas3->setBackdrop(Icon_Menu_WebPage());
        m_StaticText10->setText(Multilingua::kSinglePage());
    }
    // The selector is what takes the focus: it tells the mode it stands at.
    m_Canvas2->setAccessibleDescription(m_StaticText10->text());
}
