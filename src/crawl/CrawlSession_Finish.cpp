// The end of a crawl: the engine's Finish event and the session's finish step, which decides
// whether the crawl is over, marks the queue of a paused or cancelled crawl, stops the starter,
// returns to the idle or paused state and says how the crawl ended; and the engine's small
// questions about the crawl state.
#include "crawl/CrawlSession.h"

#include "base/Failure.h"
#include "crawl/CrawlCatalogue.h"
#include "crawl/CrawlEnd.h"
#include "crawl/QueueModel.h"
#include "engine/HTTP_Socket.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

using ferrovane::CrawlPicture;
using ferrovane::CrawlState;
using ferrovane::CrawlText;
using Phase = ferrovane::engine::ConnectionState::Phase;

void CrawlSession::InterfaceHandler_Finish(HTTP_InterfaceHandler&, const QString& message,
                                           const ferrovane::Picture& icon)
{
    // A page a pause kept has been applied: the crawl stays paused and says so.
    if (crawlState() == CrawlState::Paused) {
        Dump_Finish(kErrors::kStatus_DownloadPaused(), picture(QStringLiteral("IconNote")));
        return;
    }
    Dump_Finish(ferrovane::finishMessage(message, kErrors::kStatus_DownloadComplete(), m_queue->count()),
                picture(icon.name));
}

void CrawlSession::InterfaceHandler_CancelDump(HTTP_InterfaceHandler&)
{
    Dump_Cancel();
}

bool CrawlSession::InterfaceHandler_isPaused(HTTP_InterfaceHandler&)
{
    return Status_isPaused;
}

bool CrawlSession::InterfaceHandler_isCancelled(HTTP_InterfaceHandler&)
{
    return Status_isCancelled;
}

bool CrawlSession::takeEndSound()
{
    if (Status_isCancelled || !Status_FinishSound)
        return false;
    Status_FinishSound = false;
    return true;
}

void CrawlSession::Dump_Finish(const QString& message, const QPixmap& icon)
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Dump_Finish"), [&] {
        const CrawlState state = crawlState();
        if (state == CrawlState::Running) {
            // Only a connection that has closed leaves the crawl; idle ones wait for free rows.
            bool anyHolding = false;
            bool anyIdle = false;
            for (int i = 0; i <= HTTPSocket.upperBound(); ++i) {
                const std::shared_ptr<HTTP_Socket> s = HTTPSocket.at(i);
                if (!s)
                    continue;
                if (s->State().is(Phase::Closed)) {
                    Pool_Drop(i);
                    continue;
                }
                anyHolding = anyHolding || s->State().holdsRow();
                anyIdle = anyIdle || s->State().is(Phase::Idle);
            }
            anyHolding = anyHolding || Pool_AnyPageInHand();
            const ferrovane::FinishDecision decision = ferrovane::decideFinish(state, m_queue->anyRowFree(),
                                                                               anyHolding, anyIdle);
            if (!decision.over) {
                if (decision.wakeIdle)
                    Pool_RequestWake();
                return;
            }
        }
        std::set<int> rowsInHand;
        if (state == CrawlState::Paused)
            rowsInHand = Pool_KeepPagesInHand();
        else
            m_pagesInHand.clear(); // a cancel drops the pages still analysed
        Pool_DropAll();
        if (state == CrawlState::Paused)
            m_queue->freeUnfinished(rowsInHand);
        else if (state == CrawlState::Cancelling)
            m_queue->cancelUnfinished(QVariant(picture(QStringLiteral("IconStop"))));

        if (HTTPTimer)
            HTTPTimer->setMode(HTTP_Timer::ModeOff);
        // The counters show the addresses filed after the last progress report too.
        showAddressCounters();

        if (state == CrawlState::Paused) {
            publishText(CrawlText::GeneralStatus, message);
            emit pictureChanged(CrawlPicture::Document, icon);
            m_bar = {0, 0};
            publishBar(m_barVisible);
        } else {
            setCrawlState(CrawlState::Idle);
            publishBar(false);
            emit pictureChanged(CrawlPicture::Secure, QPixmap());
            publishText(CrawlText::ConnectionStatus, GenericStatus::kStatus_Idle());
            emit pictureChanged(CrawlPicture::Connection, picture(QStringLiteral("IconUnplugged")));
            // A cancel reads as a cancel, except for a rejected start text and for a crawl the
            // engine ended with its own message.
            const QString completed = ferrovane::finishMessage(
                kErrors::kStatus_DownloadComplete(), kErrors::kStatus_DownloadComplete(), m_queue->count());
            const bool ownMessage = message.compare(completed, Qt::CaseInsensitive) != 0
                                    && message.compare(kErrors::kStatus_DownloadCanceledByUser(),
                                                       Qt::CaseInsensitive)
                                           != 0;
            if (Status_isCancelled && !Status_InvalidURL && !ownMessage) {
                publishText(CrawlText::GeneralStatus, kErrors::kStatus_DownloadCanceledByUser());
                emit pictureChanged(CrawlPicture::Document, picture(QStringLiteral("IconStop")));
            } else if (!Status_isCancelled && !ownMessage && m_queue->everyRowFailed()) {
                // A crawl that fetched nothing does not read as complete.
                publishText(CrawlText::GeneralStatus,
                            ferrovane::crawlFailureText(ferrovane::crawlFailureOf(m_queue->authRefusedCount(),
                                                                                  settings().Prefs_Auth)));
                emit pictureChanged(CrawlPicture::Document, picture(QStringLiteral("IconStop")));
            } else {
                publishText(CrawlText::GeneralStatus, message);
                emit pictureChanged(CrawlPicture::Document, icon);
            }
            publishText(CrawlText::DownloadCount,
                        ferrovane::downloadCountText(TotalFilesDumped, m_queue->count()));
            emit crawlEnded();
        }
        moToolbox::Application_SetAppNapStatus(true, gProcess_Activity, gProcess_Info);
    });
}
