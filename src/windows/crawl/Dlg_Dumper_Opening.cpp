// Opening and closing of a crawl window, and text dropped on it.
#include "windows/crawl/Dlg_Dumper.h"

#include <cmath>

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "app/Main.h"
#include "app/Pictures.h"
#include "app/Quitting.h"
#include "base/Failure.h"
#include "base/TextUtils.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "text/widgets/moToolboxWidgets.h"
#include "platform/widgets/Anchors.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/CellPaintDelegate.h"
#include "windows/crawl/StartURLBox.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::required;

namespace {

// A caption's width in the bold font it is shown in, rounded up. Measured as plain text, as the
// rule was first written, a bold caption such as "Valid Addresses" comes out clipped.
// The fonts are sized in pixels, so the toolbox's measure in points would not match them.
qint64 captionTextWidth(const QLabel* label)
{
    return qint64(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
}

} // namespace

void Dlg_Dumper::Event_Opening()
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] Open (event)"), [this] {
        App().MainWindowCount += 1;
        m_ToolbarMain->PauseButton->setEnabled(false);
        m_ToolbarMain->StopButton->setEnabled(false);
        m_ToolbarMain->ExportButton->setEnabled(false);
        setAcceptDrops(true);
        App().Window_Count += 1;
        m_ST_GeneralStatus->setText(kHelp::kHelp_Disclosure());
        // A long status (why a crawl failed) is cut at the window's width.
        ferrovane::crawlwindow::showWholeTextWhenCut(m_ST_GeneralStatus);
        m_Canvas1->setBackdrop(IconNote());
        moToolbox::Interface_SetButtonHeight(m_Push_Start);
        m_Push_Start->setVisible(false);

        // The three result captions all take the widest one's width + 10.
        qint64 widest = 0;
        for (const QLabel* caption : {m_StaticText21, m_StaticText41, m_StaticText11})
            widest = std::max(widest, captionTextWidth(caption));
        for (QLabel* caption : {m_StaticText21, m_StaticText41, m_StaticText11}) {
            QRect r = caption->geometry();
            r.setWidth(int(widest + 10));
            m_anchors->place(caption, r);
        }
        QRect panel = m_PagePanel1->geometry();
        panel.moveLeft(m_StaticText21->geometry().left() + m_StaticText21->width() + 5);
        panel.setWidth(contentSize().width() - panel.left() - 20);
        m_anchors->place(m_PagePanel1, panel);

        FullHeight = 437;
        URLHistory_Load();
        m_session->setExtractLinks(App().Prefs_ExtractLinks);
        Interface_SelectDumpType();
        // What the user types first in a new window is a start address.
        m_CB_URL->setFocus(Qt::OtherFocusReason);
        // The crawl copy of the settings holds them from the start: the window system need not
        // report this window active before its first crawl (the question at first launch keeps
        // the activation, and without a window manager it never comes back).
        takeSettingsSnapshot();
    });
}

void Dlg_Dumper::stopCrawlForClosing()
{
    // A crawl still on would go on calling a window that is gone: it ends here, without a
    // message or a sound.
    if (crawlState() == ferrovane::CrawlState::Idle)
        return;
    m_Timer_DoEvents->stop();
    m_session->stopForClosing();
}

bool Dlg_Dumper::mayClose()
{
    if (ferrovane::quittingWithoutQuestions())
        return true;
    const qint64 unexported = unexportedAddresses();
    if (unexported == 0)
        return true;
    // A quit closes the windows one by one: the one that asks is in front.
    raise();
    activateWindow();
    const qint64 answer = moToolbox::Interface_ShowAlert(
        1, title(), ferrovane::text::replaceFirst(kAlerts::kAlertUnexported(), u"%1", title()),
        ferrovane::text::replaceFirst(kAlerts::kAlertUnexportedComment(), u"%1", QString::number(unexported)),
        kStandardButtons::kExportEllipsisBtn(), kStandardButtons::kCancelBtn(),
        kStandardButtons::kCloseWithoutExportingBtn(), true, true, this, false);
    if (answer == 2)
        return true;
    if (answer != 1)
        return false;
    // Closed once the export has written its file; a cancelled or failed export keeps the window.
    return List_Export();
}

void Dlg_Dumper::Event_Closing()
{
    stopCrawlForClosing();
    Main& app = App();
    app.MainWindowCount -= 1;
    const QRect bounds = geometry();
    app.Prefs_Window_Left = bounds.left();
    app.Prefs_Window_Top = bounds.top();
    app.Prefs_Window_Height = bounds.height();
    app.Prefs_Window_Width = bounds.width();
    app.Prefs_ExtractLinks = m_session->settings().Prefs_ExtractLinks;
    app.Prefs_Save();
    if (cWindowMenuItem* item = app.WindowMenuItem.at(int(WindowNumber)))
        Menu::instance().removeWindowItem(item);
    else
        required(WindowMenuUntitled(-1))->setVisible(false);
    app.DumperDlg = nullptr;
    app.Window_Count -= 1;
}

void Dlg_Dumper::Event_DropObject(const QMimeData* item, Qt::DropAction)
{
    QString firstLine;
    if (!dropText(item, &firstLine))
        return;
    m_CB_URL->setEditText(firstLine);
}
