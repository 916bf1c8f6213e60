// The start of a crawl: the start-text check, the fresh start (queue, sets, counters and
// figures reset, start rows queued from the start address or a URL list) or the resume of a
// paused crawl, then the connection starter and the pool start.
#include "crawl/CrawlSession.h"

#include "analysis/UrlParsing.h"
#include "base/Failure.h"
#include "crawl/AddressRegister.h"
#include "crawl/QueueModel.h"
#include "crawl/StartText.h"
#include "crawl/UrlLists.h"
#include "platform/Beep.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

using ferrovane::CrawlPicture;
using ferrovane::CrawlState;
using ferrovane::CrawlText;

void CrawlSession::setStartInput(const QString& text, const QString& title,
                                 const ferrovane::StringTable& urlLists)
{
    m_startText = text;
    m_startTitle = title;
    m_urlLists = urlLists;
}

// The start text is refused: the session goes through cancelling back to idle and says why.
void CrawlSession::rejectStart()
{
    ferrovane::platform::beep();
    Status_InvalidURL = true;
    Dump_Cancel();
    Dump_Finish(kErrors::kError_URLInvalid(), picture(QStringLiteral("IconStop")));
}

bool CrawlSession::URL_isSecure(const QString& url)
{
    return ferrovane::isSecureURL(url);
}

bool CrawlSession::List_IsValid(const QString& name)
{
    return ferrovane::urllists::List_IsValid(m_urlLists, name);
}

QString CrawlSession::List_GetFirstURL(const QString& name)
{
    return ferrovane::urllists::List_GetFirstURL(m_urlLists, name);
}

// ProcessURL queues web addresses only, whatever a list holds.
void CrawlSession::List_AddAll(const QString& name)
{
    ferrovane::urllists::List_AddAll(m_urlLists, name, [this](const QString& url) { ProcessURL(url); });
}

bool CrawlSession::CheckStartURL()
{
    return ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "CheckStartURL"), [this] {
        const ferrovane::StartTextCheck check = ferrovane::checkStartText(
            m_startText, m_startTitle, GenericStrings::kUntitled(),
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

void CrawlSession::ProcessURL(const QString& url)
{
    const bool wasCut = m_budget.cutShort;
    std::vector<ferrovane::StartRow> rows = ferrovane::expandStartAddress(url, !Status_List.isEmpty(),
                                                                          m_budget);
    if (m_budget.cutShort && !wasCut)
        ferrovane::logError(ferrovane::placeText("Dlg_Dumper", "ProcessURL"),
                            kErrors::kError_TooManyStartURLs());
    // Only web addresses become rows, each once and as it is requested: a start row is a known
    // link like any found on a page, so pages that link back to it do not fetch it again.
    ferrovane::AddressRegister& known = *ferrovane::notNil(gAddressBase);
    std::erase_if(rows, [&known](ferrovane::StartRow& r) {
        r.url = ferrovane::analysis::requestForm(r.url);
        return !ferrovane::isWebStartAddress(r.url)
               || known.isDuplicate(ferrovane::analysis::knownLinkKey(r.url));
    });
    if (rows.empty())
        return;
    const bool first = m_queue->count() == 0;
    m_queue->appendStartRows(
        rows, [this](const QString& address) { return QVariant(fileIcon(QString(), address, 1, 16, 32)); });
    Status_isPaused = true;
    if (first)
        Status_StartURL = rows.front().url;
}

void CrawlSession::Dump_Start(bool resetAddresses)
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Dump_Start"), [this, resetAddresses] {
        Status_isCancelled = false;
        Status_InvalidURL = false;
        Status_FinishSound = true;

        // A paused crawl resumes from where it stood: the start fields keep their values, so a
        // text dropped on the window meanwhile neither changes the crawl nor cancels it.
        const CrawlState state = crawlState();
        if (state != CrawlState::Paused && !CheckStartURL()) {
            rejectStart();
            return;
        }
        if (state != CrawlState::Idle && state != CrawlState::Paused)
            return;

        setCrawlState(CrawlState::Running);
        moToolbox::Application_SetAppNapStatus(false, gProcess_Activity, gProcess_Info);

        if (!Status_isPaused) {
            m_queue->clear();
            ferrovane::notNil(gAddressBase)->clear();
            m_budget = ferrovane::ExpansionBudget();
            m_notice.clear();
            forgetIcons();
            if (Status_List.isEmpty()) {
                ProcessURL(Status_StartURL);
                emit startAddressTaken(Status_UserURL);
            } else {
                List_AddAll(Status_List);
            }
            // Connection 0 fetches the start address and reports on row 0: both name one address.
            if (m_queue->count() > 0)
                Status_StartURL = m_queue->cell(0, QueueRow::URL);
            else if (!ferrovane::isWebStartAddress(Status_StartURL)) {
                rejectStart();
                return;
            } else
                Status_StartURL = ferrovane::analysis::requestForm(Status_StartURL);

            publishText(CrawlText::GeneralStatus, QString());
            publishText(CrawlText::Errors, QString());
            publishText(CrawlText::ConnectionStatus, Multilingua::kStarting());
            publishText(CrawlText::DownloadCount, QStringLiteral("-/-"));
            publishText(CrawlText::BufferValue, QStringLiteral("0"));
            publishText(CrawlText::Rate, QStringLiteral("0"));
            publishText(CrawlText::Elapsed, QStringLiteral("0"));
            if (m_budget.cutShort) {
                m_notice = kErrors::kError_TooManyStartURLs();
                publishText(CrawlText::GeneralStatus, m_notice);
            }
            Tiempo = 0.0;
            TotalDownloaded = 0;
            HTTP_Errors = 0;
            m_bar = {0, 0};
            publishBar(true);
            StartChrono = ferrovane::crawlcontrol::ticksNow();
            TotalFilesDumped = 0;
            if (resetAddresses) {
                Prefs_LogEmails = 1;
                Mail_Init();
            }
        } else if (!m_notice.isEmpty()) {
            publishText(CrawlText::GeneralStatus, m_notice);
        }

        emit pictureChanged(CrawlPicture::Connection, picture(QStringLiteral("IconPlugged")));
        HTTPTimer = std::shared_ptr<HTTP_Timer>(
            new HTTP_Timer(this, Prefs_Bandwidth, HTTP_Timer::ModeMultiple), [](HTTP_Timer* timer) {
                timer->setMode(HTTP_Timer::ModeOff);
                timer->deleteLater();
            });
        ConnectToHost();
    });
}
