// Taking a running crawl out of the running state: pausing it (the queue, counters and lists
// stay for a resume) and cancelling it (the session and every connection are flagged; the crawl
// ends in the finish step).
#include "crawl/CrawlSession.h"

#include "base/Failure.h"
#include "engine/HTTP_Socket.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

using ferrovane::CrawlState;

void CrawlSession::Dump_Pause()
{
    Status_isPaused = true;
    setCrawlState(CrawlState::Paused);
    Dump_Finish(kErrors::kStatus_DownloadPaused(), picture(QStringLiteral("IconNote")));
}

void CrawlSession::Dump_Cancel()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Dump_Cancel"), [this] {
        Status_isCancelled = true;
        // Pages a pause kept for their findings are dropped: a cancel ends as a cancel.
        m_pagesInHand.clear();
        for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
            if (const std::shared_ptr<HTTP_Socket>& s = HTTPSocket.at(i))
                s->Cancel();
        setCrawlState(CrawlState::Cancelling);
        moToolbox::Application_SetAppNapStatus(true, gProcess_Activity, gProcess_Info);
    });
}
