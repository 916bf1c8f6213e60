// The end of a crawl: the engine's Finish event and the window's finish step, which decides
// whether the crawl is over, marks the queue of a paused or cancelled crawl, stops the timers,
// returns the window to its idle or paused look and tells the user; and the engine's small
// questions about the crawl state.
#include "crawl/CrawlControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/Main.h"
#include "app/Pictures.h"
#include "app/moNotifierModule.h"
#include "base/Failure.h"
#include "crawl/CrawlEnd.h"
#include "crawl/QueueModel.h"
#include "engine/HTTP_Socket.h"
#include "platform/Beep.h"
#include "platform/widgets/Canvas.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/crawl/StartURLBox.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::CrawlState;

void Dlg_Dumper::InterfaceHandler_Finish(HTTP_InterfaceHandler&, const QString& message, const ferrovane::Picture& icon)
{
    Dump_Finish(ferrovane::finishMessage(message, kErrors::kStatus_DownloadComplete(), m_queue->count()),
                ferrovane::crawlcontrol::pixmapOf(icon));
}

void Dlg_Dumper::InterfaceHandler_CancelDump(HTTP_InterfaceHandler&)
{
    Dump_Cancel();
}

bool Dlg_Dumper::InterfaceHandler_isPaused(HTTP_InterfaceHandler&)
{
    return Status_isPaused;
}

bool Dlg_Dumper::InterfaceHandler_isCancelled(HTTP_InterfaceHandler&)
{
    return Status_isCancelled;
}

void Dlg_Dumper::Dump_Finish(const QString& message, const QPixmap& icon)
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
                if (s->isClosed) {
                    Pool_Drop(i);
                    continue;
                }
                anyHolding = anyHolding || s->isConnected;
                anyIdle = anyIdle || s->isIdle;
            }
            const ferrovane::FinishDecision decision =
                ferrovane::decideFinish(state, m_queue->anyRowFree(), anyHolding, anyIdle);
            if (!decision.over) {
                if (decision.wakeIdle)
                    Pool_RequestWake();
                return;
            }
        }
        Pool_DropAll();
        if (state == CrawlState::Paused)
            m_queue->freeUnfinished();
        else if (state == CrawlState::Cancelling)
            m_queue->cancelUnfinished(QVariant(IconStop()));

        if (HTTPTimer)
            HTTPTimer->setMode(HTTP_Timer::ModeOff);
        m_Timer_DoEvents->stop();
        // The counters show the addresses filed after the last progress report too.
        ferrovane::crawlcontrol::showAddressCounters(*this);
        Interface_EnableExportButton();

        if (state == CrawlState::Paused) {
            m_ST_GeneralStatus->setText(message);
            m_Canvas1->setBackdrop(icon);
            crawlControl().bar = {0, 0};
            m_ProgressBar1->setRange(0, 0);
        } else {
            m_CK_Auth->setEnabled(true);
            setCrawlState(CrawlState::Idle);
            m_ToolbarMain->DumpButton->setText(kStandardButtons::kStartBtn());
            m_Push_Start->setEnabled(true);
            m_ToolbarMain->DumpButton->setEnabled(true);
            m_ToolbarMain->StopButton->setEnabled(false);
            m_ToolbarMain->PauseButton->setEnabled(false);
            m_ToolbarMain->PreferencesButton->setEnabled(true);
            m_ProgressBar1->setVisible(false);
            m_CV_Secure->setBackdrop(QPixmap());
            m_ST_ConnectionStatus->setText(GenericStatus::kStatus_Idle());
            m_CV_ConnectionStatus->setBackdrop(IconUnplugged());
            // A cancel reads as a cancel, except for a rejected start text and for a crawl the
            // engine ended with its own message.
            const QString completed = ferrovane::finishMessage(kErrors::kStatus_DownloadComplete(),
                                                               kErrors::kStatus_DownloadComplete(), m_queue->count());
            const bool ownMessage = message.compare(completed, Qt::CaseInsensitive) != 0
                && message.compare(kErrors::kStatus_DownloadCanceledByUser(), Qt::CaseInsensitive) != 0;
            if (Status_isCancelled && !Status_InvalidURL && !ownMessage) {
                m_ST_GeneralStatus->setText(kErrors::kStatus_DownloadCanceledByUser());
                m_Canvas1->setBackdrop(IconStop());
            } else if (!Status_isCancelled && !ownMessage && m_queue->everyRowFailed()) {
                // A crawl that fetched nothing does not read as complete.
                m_ST_GeneralStatus->setText(kErrors::kError_EveryAddressFailed());
                m_Canvas1->setBackdrop(IconStop());
            } else {
                m_ST_GeneralStatus->setText(message);
                m_Canvas1->setBackdrop(icon);
            }
            m_CB_URL->setEnabled(true);
            m_ST_DownloadCount->setText(ferrovane::downloadCountText(TotalFilesDumped, m_queue->count()));

            if (App().Activated) {
                if (!Status_isCancelled && Status_FinishSound) {
                    Status_FinishSound = false;
                    ferrovane::platform::beep();
                }
            } else {
                moNotifierModule::NewNotifier(QString(), true, true, true, 128);
            }
        }
        m_CB_URL->setFocus();
        moToolbox::Application_SetAppNapStatus(true, gProcess_Activity, gProcess_Info);
    });
}
