// The start of a crawl: the start-text check, the fresh start (queue, sets, counters and
// displays reset, start rows queued from the start address or a URL list) or the resume of a
// paused crawl, then the connection starter and the pool start.
#include "crawl/CrawlControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "analysis/UrlParsing.h"
#include "app/Main.h"
#include "app/Pictures.h"
#include "base/Failure.h"
#include "crawl/AddressRegister.h"
#include "crawl/QueueModel.h"
#include "crawl/StartText.h"
#include "platform/Beep.h"
#include "platform/widgets/Canvas.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/crawl/StartURLBox.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::CrawlState;

namespace {

// The start text is refused: the window goes through cancelling back to idle and says why.
void reject(Dlg_Dumper& window)
{
    ferrovane::platform::beep();
    window.Status_InvalidURL = true;
    window.Dump_Cancel();
    window.Dump_Finish(kErrors::kError_URLInvalid(), IconStop());
}

} // namespace

bool Dlg_Dumper::URL_isSecure(const QString& url)
{
    return ferrovane::isSecureURL(url);
}

bool Dlg_Dumper::CheckStartURL()
{
    return ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "CheckStartURL"), [this] {
        const ferrovane::StartTextCheck check = ferrovane::checkStartText(
            m_CB_URL->currentText(), title(), GenericStrings::kUntitled(),
            [this](const QString& name) -> std::optional<QString> {
                if (!List_IsValid(name))
                    return std::nullopt;
                return List_GetFirstURL(name);
            });
        Status_List = check.list;
        if (check.startURL)
            Status_StartURL = *check.startURL;
        if (check.userURL)
            Status_UserURL = *check.userURL;
        // A single address is crawled only over the web.
        return check.accepted && (!Status_List.isEmpty() || ferrovane::isWebStartAddress(Status_StartURL));
    });
}

void Dlg_Dumper::ProcessURL(const QString& url)
{
    CrawlControl& control = crawlControl();
    const bool wasCut = control.budget.cutShort;
    std::vector<ferrovane::StartRow> rows = ferrovane::expandStartAddress(url, !Status_List.isEmpty(), control.budget);
    if (control.budget.cutShort && !wasCut)
        App().Log_Exception(ferrovane::placeText("Dlg_Dumper", "ProcessURL"),
                            kErrors::kError_TooManyStartURLs());
    // Only web addresses become rows, each once: a start row is a known link like any found on a
    // page, so pages that link back to it do not fetch it again.
    ferrovane::AddressRegister& known = *ferrovane::notNil(gAddressBase);
    std::erase_if(rows, [&known](ferrovane::StartRow& r) {
        r.url = ferrovane::analysis::encodeControlCharacters(r.url);
        return !ferrovane::isWebStartAddress(r.url) || known.isDuplicate(ferrovane::analysis::knownLinkKey(r.url));
    });
    if (rows.empty())
        return;
    const bool first = m_queue->count() == 0;
    m_queue->appendStartRows(rows, [&control](const QString& address) {
        return QVariant(control.fileIcon(QString(), address, 1, 16, 32));
    });
    Status_isPaused = true;
    if (first)
        Status_StartURL = rows.front().url;
}

void Dlg_Dumper::Dump_Start(bool resetAddresses)
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Dump_Start"), [this, resetAddresses] {
        m_CB_URL->setFocus();
        if (QLineEdit* edit = m_CB_URL->lineEdit())
            edit->setSelection(0, int(edit->text().size()));
        Status_isCancelled = false;
        Status_InvalidURL = false;
        Status_FinishSound = true;

        // A paused crawl resumes from where it stood: the start fields keep their values, so a
        // text dropped on the window meanwhile neither changes the crawl nor cancels it.
        const CrawlState state = crawlState();
        if (state != CrawlState::Paused && !CheckStartURL()) {
            reject(*this);
            return;
        }
        if (state != CrawlState::Idle && state != CrawlState::Paused)
            return;

        setCrawlState(CrawlState::Running);
        m_Push_Start->setDefault(false);
        m_ToolbarMain->DumpButton->setEnabled(false);
        m_ToolbarMain->StopButton->setEnabled(true);
        m_ToolbarMain->PauseButton->setEnabled(true);
        m_ToolbarMain->PreferencesButton->setEnabled(false);
        m_CB_URL->setEnabled(false);
        moToolbox::Application_SetAppNapStatus(false, gProcess_Activity, gProcess_Info);

        CrawlControl& control = crawlControl();
        if (!Status_isPaused) {
            m_queue->clear();
            ferrovane::notNil(gAddressBase)->clear();
            control.budget = ferrovane::ExpansionBudget();
            control.notice.clear();
            control.icons.clear();
            if (Status_List.isEmpty()) {
                ProcessURL(Status_StartURL);
                URLHistory_Add(Status_UserURL);
            } else {
                List_AddAll(Status_List);
            }
            // Connection 0 fetches the start address and reports on row 0: both name one address.
            if (m_queue->count() > 0)
                Status_StartURL = m_queue->cell(0, QueueRow::URL);
            else if (!ferrovane::isWebStartAddress(Status_StartURL)) {
                reject(*this);
                return;
            } else
                Status_StartURL = ferrovane::analysis::encodeControlCharacters(Status_StartURL);

            m_ST_GeneralStatus->setText(QString());
            m_ED_Errors->setText(QString());
            m_ST_ConnectionStatus->setText(Multilingua::kStarting());
            m_ST_DownloadCount->setText(QStringLiteral("-/-"));
            m_StaticCurrentRate->setText(QStringLiteral("0"));
            m_StaticRate->setText(QStringLiteral("0"));
            m_StaticTiempo->setText(QStringLiteral("0"));
            if (control.budget.cutShort) {
                control.notice = kErrors::kError_TooManyStartURLs();
                m_ST_GeneralStatus->setText(control.notice);
            }
            Tiempo = 0.0;
            TotalDownloaded = 0;
            HTTP_Errors = 0;
            m_ProgressBar1->setVisible(true);
            control.bar = {0, 0};
            m_ProgressBar1->setRange(0, 0);
            StartChrono = ferrovane::crawlcontrol::ticksNow();
            TotalFilesDumped = 0;
            m_CK_Auth->setEnabled(false);
            Status_CurrentIndex = 0;
            if (resetAddresses) {
                Prefs_LogEmails = 1;
                Mail_Init();
            }
        } else {
            m_ToolbarMain->DumpButton->setText(kStandardButtons::kStartBtn());
            if (!control.notice.isEmpty())
                m_ST_GeneralStatus->setText(control.notice);
        }

        m_CV_ConnectionStatus->setBackdrop(IconPlugged());
        HTTPTimer = std::shared_ptr<HTTP_Timer>(new HTTP_Timer(&control, App().Prefs_Bandwidth, HTTP_Timer::ModeMultiple),
                                                [](HTTP_Timer* timer) {
                                                    timer->setMode(HTTP_Timer::ModeOff);
                                                    timer->deleteLater();
                                                });
        ConnectToHost();
    });
}
