// The connection's link discovery and filtering: the searches of a page, in their order, over
// the connection's extractor, and the link pipeline's questions and reports to the crawl window.
#include "engine/HTTP_Socket.h"

#include <utility>

#include <QCoreApplication>
#include <QThreadPool>

#include "analysis/LinkSearch.h"
#include "analysis/PageAnalysis.h"
#include "analysis/PageDecoding.h"
#include "analysis/UrlParsing.h"
#include "analysis/cURLExtractor.h"
#include "base/Failure.h"
#include "base/LogHost.h"
#include "engine/QueueColumns.h"
#include "text/moToolbox.h"

using ferrovane::guarded;
using ferrovane::notNil;
using ferrovane::placeText;
namespace analysis = ferrovane::analysis;
using Phase = ferrovane::engine::ConnectionState::Phase;

// What the link searches need of the connection's private state.
struct HTTP_Socket::AnalysisState {
    // The link pipeline's side in the crawl: known links, queuing and the user-cancel test.
    class Sink : public analysis::LinkSink {
    public:
        explicit Sink(HTTP_Socket& socket)
            : s(socket)
        {
        }
        bool isKnown(const QString& address) override { return s.Link_isDuplicate(address); }
        bool isKnownByKey(const QString&, const QString& key) override { return s.Link_isKeyKnown(key); }
        void queue(const analysis::QueuedLink& link) override
        {
            auto& h = *notNil(s.InterfaceHandler);
            h.Send_NewURL(link.link, link.url, s.CurrentHost, s.LinkReferer, link.secure);
            // The window appends the row and nothing else adds one meanwhile: it is the last.
            h.Send_UpdateListRow(h.Send_GetListCount() - 1, ferrovane::QueueColumn::Depth,
                                 QString::number(link.depth));
            if (s.Prefs_LogLinks == 1)
                s.HTTP_LogLinks(link.url);
        }
        void refuseTooLong(const QString& url) override
        {
            if (s.Prefs_LogLinks == 1)
                s.HTTP_LogLinks(analysis::tooLongLogLine(url));
        }
        bool cancelRequested() override
        {
            if (!s.UserCancelRequested())
                return false;
            s.HTTP_Close();
            return true;
        }

    private:
        HTTP_Socket& s;
    };

    // The page being analysed as the pipeline sees it, but for its base: links resolve against
    // the page's URL as it was requested.
    static analysis::PageContext context(HTTP_Socket& s)
    {
        analysis::PageContext p;
        p.referer = s.LinkReferer;
        p.depth = s.CurrentDepthLevel;
        p.fileTypes = &s.Prefs_etx_map;
        p.skipRules = &s.Prefs_URL_Skip;
        p.allowExternal = s.Prefs_AllowExternalURL;
        p.depthLevel = s.Prefs_DepthLevel;
        p.onlyDeeper = s.Prefs_OnlyDeeperURLs;
        return p;
    }

    static analysis::PageContext page(HTTP_Socket& s, const QString& html)
    {
        analysis::PageContext p = context(s);
        p.base = analysis::pageBaseOf(*notNil(s.URLExtractor), html, s.Regex_HTML, p.referer);
        return p;
    }

    static analysis::GateInput gate(const HTTP_Socket& s)
    {
        analysis::GateInput g;
        g.extractLinks = s.Prefs_ExtractLinks;
        // One site is one host and one port.
        g.host = analysis::siteOf(s.PageURL());
        g.startingHost = analysis::siteOf(s.StartingURL);
        g.allowExternal = s.Prefs_AllowExternalURL;
        g.depth = s.CurrentDepthLevel;
        g.depthLevel = s.Prefs_DepthLevel;
        return g;
    }

    static void search(HTTP_Socket& s, analysis::SearchKind kind, const char* method, const QString& html,
                       const QString& tag, const QString& attribute, const QString& templ)
    {
        ferrovane::guardedMethod("HTTP_Socket", method, [&] {
            s.Trace(method, QStringLiteral("IN"));
            // Page text is Unicode already; the conversion for the East Asian translations
            // changes nothing. Depth is the page's own (its row's), so no pass counter is kept.
            const analysis::PageContext p = page(s, html);
            Sink sink(s);
            analysis::searchPage(*s.URLExtractor, kind, html, tag, attribute, templ, p, sink);
            s.Trace(method, QStringLiteral("OUT"));
        });
    }
};

void HTTP_Socket::Link_Parse(const QString& html)
{
    ferrovane::guardedMethod("HTTP_Socket", "Link_Parse", [&] {
        Trace("Link_Parse", QStringLiteral("IN"));
        if (!URLExtractor)
            URLExtractor = std::make_shared<cURLExtractor>();
        const QString* templates[] = {&Regex_HTML, &Regex_CSS1, &Regex_CSS2};
        for (const analysis::SearchSpec& search : analysis::kResourceSearches)
            Link_SeekData(html, QLatin1String(search.tag), QLatin1String(search.attribute),
                          *templates[search.templ]);

        if (analysis::pageLinksAllowed(AnalysisState::gate(*this)))
            for (const analysis::SearchSpec& search : analysis::kPageLinkSearches)
                Link_SeekLinks(html, QLatin1String(search.tag), QLatin1String(search.attribute),
                               *templates[search.templ]);

        if (Prefs_LogEmails == 1)
            Mail_Extract(html);
        Trace("Link_Parse", QStringLiteral("OUT"));
    });
}

void HTTP_Socket::Link_SeekLinks(const QString& html, const QString& tag, const QString& attribute,
                                 const QString& templ)
{
    AnalysisState::search(*this, analysis::SearchKind::PageLinks, "Link_SeekLinks", html, tag, attribute,
                          templ);
}

void HTTP_Socket::Link_SeekData(const QString& html, const QString& tag, const QString& attribute,
                                const QString& templ)
{
    AnalysisState::search(*this, analysis::SearchKind::Resources, "Link_SeekData", html, tag, attribute,
                          templ);
}

bool HTTP_Socket::Link_isDuplicate(const QString& url)
{
    // Links and redirect targets are asked about in the form start rows are registered in.
    return Link_isKeyKnown(analysis::knownLinkKey(url));
}

bool HTTP_Socket::Link_isKeyKnown(const QString& key)
{
    Trace("Link_isDuplicate", QStringLiteral("IN"));
    const bool known = notNil(InterfaceHandler)->Send_isURLDuplicate(key);
    Trace("Link_isDuplicate", QStringLiteral("OUT"));
    return known;
}

// --- Page analysis on a worker thread ------------------------------------------------------------

bool HTTP_Socket::Page_MayAnalyseOnWorker() const
{
    if (!analyseOnWorkers || Prefs_SaveFile)
        return false;
    // The debug trace keeps its order only on this thread.
    try {
        return ferrovane::logHost().Prefs_LogDebugInfo != 1;
    } catch (const ferrovane::Failure&) {
        return true;
    }
}

struct HTTP_Socket::PreparedPage : ferrovane::platform::HttpPrepared {
    std::shared_ptr<analysis::PageJob> job;
    std::optional<analysis::PageFindings> found;
};

void HTTP_Socket::Page_ApplyLater(const std::weak_ptr<HTTP_Socket>& self,
                                  std::shared_ptr<analysis::PageJob> job,
                                  std::shared_ptr<const std::optional<analysis::PageFindings>> found,
                                  const QByteArray& reply)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, job = std::move(job), found = std::move(found), reply]() mutable {
            // A connection dropped meanwhile (a cancel, the window closed) drops the page; a
            // pause keeps the connection until its page is applied.
            if (const std::shared_ptr<HTTP_Socket> s = self.lock())
                s->Page_Apply(*job, *found, reply);
            const std::size_t steps = *found ? (*found)->steps.size() : 0;
            Page_Release(std::move(found), steps);
            Page_Release(std::move(job), steps);
        },
        Qt::QueuedConnection);
}

void HTTP_Socket::Page_Release(std::shared_ptr<const void> held, std::size_t steps)
{
    // The findings of a long page are many small texts: freeing them would hold this thread up
    // for tens of milliseconds.
    constexpr std::size_t kLongFindings = 4096;
    if (held && steps >= kLongFindings)
        QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

namespace {

// Cells copied from one another share their text, and most are empty: they are told equal
// without reading them.
bool sameCells(const ferrovane::StringTable& a, const ferrovane::StringTable& b)
{
    if (a.lastRow() != b.lastRow() || a.lastColumn() != b.lastColumn())
        return false;
    for (int r = 0; r <= a.lastRow(); ++r)
        for (int c = 0; c <= a.lastColumn(); ++c)
            if (const QString& x = a.at(r, c), &y = b.at(r, c);
                x.size() != y.size() || (!x.isEmpty() && !x.isSharedWith(y) && x != y))
                return false;
    return true;
}

} // namespace

const std::shared_ptr<const ferrovane::StringTable>& HTTP_Socket::Page_SharedTable(
    std::shared_ptr<const ferrovane::StringTable>& shared, const ferrovane::StringTable& current)
{
    if (!shared || !sameCells(*shared, current))
        shared = std::make_shared<const ferrovane::StringTable>(current);
    return shared;
}

std::shared_ptr<analysis::PageJob> HTTP_Socket::Page_NewJob()
{
    auto job = std::make_shared<analysis::PageJob>();
    job->lineBreak = LineBreak;
    job->context = AnalysisState::context(*this);
    job->fileTypes = Page_SharedTable(m_sharedFileTypes, Prefs_etx_map);
    job->skipRules = Page_SharedTable(m_sharedSkipRules, Prefs_URL_Skip);
    job->templates[0] = Regex_HTML;
    job->templates[1] = Regex_CSS1;
    job->templates[2] = Regex_CSS2;
    job->gate = AnalysisState::gate(*this);
    job->extractMail = Prefs_LogEmails == 1;
    return job;
}

void HTTP_Socket::Page_PrepareOnWorker()
{
    std::shared_ptr<analysis::PageJob> model = Page_NewJob();
    // The line break a whole reply is read with.
    model->lineBreak = crlf;
    SetReplyPreparer(
        [model](qint64 status, const QList<ferrovane::platform::HttpHeader>& headers,
                const QByteArray& body) -> std::shared_ptr<const ferrovane::platform::HttpPrepared> {
            if (status < 200 || status > 299 || body.isEmpty())
                return nullptr;
            const QByteArray contentType = ferrovane::platform::headerValue(headers, "Content-Type");
            const qsizetype semicolon = contentType.indexOf(';');
            if (contentType.left(semicolon < 0 ? contentType.size() : semicolon)
                    .trimmed()
                    .compare("text/html", Qt::CaseInsensitive)
                != 0)
                return nullptr;
            auto prepared = std::make_shared<PreparedPage>();
            prepared->job = std::make_shared<analysis::PageJob>(*model);
            prepared->job->source = body;
            prepared->job->body = prepared->job->source;
            prepared->job->contentType = contentType;
            // Each worker thread its own searcher, kept from page to page.
            thread_local const std::shared_ptr<cURLExtractor> extractor = std::make_shared<cURLExtractor>();
            prepared->job->extractor = extractor;
            try {
                prepared->found = analysis::analysePage(*prepared->job);
            } catch (...) {
                // Analysed again on the connection's thread, where the failure is logged as it always was.
            }
            // The searcher stays with its thread.
            prepared->job->extractor.reset();
            return prepared;
        });
}

void HTTP_Socket::Page_AnalyseOnWorker(const QByteArray& reply, const QByteArray& source, QByteArrayView body,
                                       const QByteArray& contentType)
{
    // No reply is due while the page is analysed: the watchdog waits for the findings.
    if (HTTPTimeOut)
        HTTPTimeOut->stop();
    m_state.moveTo(Phase::Analysing);
    PageSource page{reply, source, body, contentType};
    if (std::shared_ptr<const ferrovane::platform::HttpPrepared> prepared = std::exchange(m_prepared,
                                                                                          nullptr)) {
        const std::weak_ptr<HTTP_Socket> self = weak_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, page, prepared = std::move(prepared)]() mutable {
                Page_UsePrepared(self, page, std::move(prepared));
            },
            Qt::QueuedConnection);
        return;
    }
    Page_AnalyseOnPool(page);
}

bool HTTP_Socket::Page_IsPrepared(const analysis::PageJob& prepared, const PageSource& page)
{
    return prepared.body.size() == page.body.size() && prepared.contentType == page.contentType
           && prepared.lineBreak == LineBreak && prepared.extractMail == (Prefs_LogEmails == 1)
           && prepared.context == AnalysisState::context(*this) && prepared.gate == AnalysisState::gate(*this)
           && prepared.templates[0] == Regex_HTML && prepared.templates[1] == Regex_CSS1
           && prepared.templates[2] == Regex_CSS2
           && prepared.fileTypes == Page_SharedTable(m_sharedFileTypes, Prefs_etx_map)
           && prepared.skipRules == Page_SharedTable(m_sharedSkipRules, Prefs_URL_Skip);
}

void HTTP_Socket::Page_UsePrepared(const std::weak_ptr<HTTP_Socket>& self, const PageSource& page,
                                   std::shared_ptr<const ferrovane::platform::HttpPrepared> result)
{
    auto prepared = std::dynamic_pointer_cast<const PreparedPage>(std::move(result));
    const std::size_t steps = prepared && prepared->found ? prepared->found->steps.size() : 0;
    // A connection dropped meanwhile drops the page; one closed meanwhile has given its row up.
    if (const std::shared_ptr<HTTP_Socket> s = self.lock(); s && !s->m_state.is(Phase::Closed)) {
        if (prepared && s->Page_IsPrepared(*prepared->job, page))
            // The row is still held, so the connection reads as it did when the reply came.
            s->Page_Apply(*prepared->job, prepared->found, page.reply);
        else
            s->Page_AnalyseOnPool(page);
    }
    Page_Release(std::move(prepared), steps);
}

void HTTP_Socket::Page_AnalyseOnPool(const PageSource& page)
{
    std::shared_ptr<analysis::PageJob> job = Page_NewJob();
    job->source = page.source;
    job->body = page.body;
    job->contentType = page.contentType;
    const QByteArray& reply = page.reply;
    if (!URLExtractor)
        URLExtractor = std::make_shared<cURLExtractor>();
    job->extractor = URLExtractor;
    const std::weak_ptr<HTTP_Socket> self = weak_from_this();
    QThreadPool::globalInstance()->start([job, self, reply] {
        auto found = std::make_shared<std::optional<analysis::PageFindings>>();
        try {
            *found = analysis::analysePage(*job);
        } catch (...) {
            // Analysed again on the connection's thread, where the failure is logged as it always was.
        }
        Page_ApplyLater(self, job, found, reply);
    });
}

void HTTP_Socket::Page_Apply(const analysis::PageJob& job, const std::optional<analysis::PageFindings>& found,
                             const QByteArray& reply)
{
    try {
        // A connection closed meanwhile has given its row up.
        if (m_state.is(Phase::Closed))
            return;
        // Its page applied, it holds its row until it claims the next; one kept through a pause
        // closes instead.
        if (m_state.is(Phase::Analysing))
            m_state.moveTo(Phase::Working);
        guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseFull (method)"), [&] {
            if (HTTPTimeOut)
                HTTPTimeOut->Reset();
            if (!found) {
                const QString page = HTTP_CleanHTML(analysis::decodePage(job.body, job.contentType));
                CurrentPageTitle = moToolbox::HTML_GetPageTitleFromCode(page);
                Link_Parse(page);
            } else {
                CurrentPageTitle = found->title;
                ferrovane::guardedMethod("HTTP_Socket", "Link_Parse", [&] {
                    AnalysisState::Sink sink(*this);
                    analysis::replaySteps(found->steps, sink,
                                          [](const char* method, const std::function<void()>& part) {
                                              ferrovane::guardedMethod("HTTP_Socket", method, part);
                                          });
                    if (job.extractMail)
                        ferrovane::guardedMethod("HTTP_Socket", "Mail_Extract", [&] {
                            for (const QString& address : found->addresses)
                                Mail_File(address);
                        });
                });
            }
            HTTP_FinishReply(reply);
        });
        if (UserCancelRequested())
            HTTP_Close();
    } catch (const std::exception& e) {
        try {
            ferrovane::logHost().Event_UnhandledException(e);
        } catch (const ferrovane::Failure&) {
        }
    }
}
