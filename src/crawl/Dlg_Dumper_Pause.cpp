// Taking a running crawl out of the running state: pausing it (the queue, counters and lists
// stay for a resume) and cancelling it (the window and every connection are flagged; the crawl
// ends in the finish step).
#include "crawl/CrawlControl.h"

#include <QComboBox>
#include <QPushButton>

#include "app/Pictures.h"
#include "base/Failure.h"
#include "engine/HTTP_Socket.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/crawl/StartURLBox.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::CrawlState;

void Dlg_Dumper::Dump_Pause()
{
    Status_isPaused = true;
    m_CB_URL->setFocus();
    m_Push_Start->setDefault(true);
    setCrawlState(CrawlState::Paused);
    m_ToolbarMain->DumpButton->setText(kStandardButtons::kResumeBtn());
    m_Push_Start->setEnabled(true);
    m_Push_Start->update();
    m_ToolbarMain->DumpButton->setEnabled(true);
    m_ToolbarMain->StopButton->setEnabled(true);
    m_ToolbarMain->PauseButton->setEnabled(false);
    Dump_Finish(kErrors::kStatus_DownloadPaused(), IconNote());
    Menu::instance().evaluate();
}

void Dlg_Dumper::Dump_Cancel()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Dump_Cancel"), [this] {
        Status_isCancelled = true;
        for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
            if (const std::shared_ptr<HTTP_Socket>& s = HTTPSocket.at(i))
                s->isCancelled = true;
        m_CB_URL->setFocus();
        m_Push_Start->setDefault(true);
        setCrawlState(CrawlState::Cancelling);
        m_Push_Start->setEnabled(false);
        m_ToolbarMain->DumpButton->setEnabled(false);
        m_ToolbarMain->StopButton->setEnabled(false);
        m_ToolbarMain->PauseButton->setEnabled(false);
        m_Push_Start->update();
        Status_isPaused = false;
        moToolbox::Application_SetAppNapStatus(true, gProcess_Activity, gProcess_Info);
        Menu::instance().evaluate();
    });
}
