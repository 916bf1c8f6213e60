// The connection's link discovery and filtering: the searches of a page, in their order, over
// the connection's extractor, and the link pipeline's questions and reports to the crawl session.
#include "engine/HTTP_Socket.h"

#include <utility>

#include "analysis/LinkSearch.h"
#include "analysis/PageAnalysis.h"
#include "analysis/PageDecoding.h"
#include "analysis/UrlParsing.h"
#include "analysis/cURLExtractor.h"
#include "base/Failure.h"
#include "base/LogHost.h"
#include "engine/PageAnalyser.h"
#include "engine/QueueColumns.h"
#include "engine/ReplyText.h"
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
            // The session appends the row and nothing else adds one meanwhile: it is the last.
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

    static analysis::GateInput gate(HTTP_Socket& s)
    {
        analysis::GateInput g;
        g.extractLinks = s.Prefs_ExtractLinks;
        // One site is one host and one port.
        g.host = s.Page_Site();
        g.startingHost = s.Page_StartSite();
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

// --- A page's road ------------------------------------------------------------------------------

namespace {

// Cells copied from one another share their text, also the literal texts that own no block,
// and most are empty: they are told equal without reading them.
bool sameCells(const ferrovane::StringTable& a, const ferrovane::StringTable& b)
{
    if (a.lastRow() != b.lastRow() || a.lastColumn() != b.lastColumn())
        return false;
    for (int r = 0; r <= a.lastRow(); ++r)
        for (int c = 0; c <= a.lastColumn(); ++c)
            if (const QString& x = a.at(r, c), &y = b.at(r, c);
                x.size() != y.size() || (!x.isEmpty() && x.constData() != y.constData() && x != y))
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

QString HTTP_Socket::Page_Site()
{
    // A path that starts with "/" ends the authority: the site is the scheme's, host's and port's.
    if (!CurrentProtocol.endsWith(QLatin1StringView("//")) || !CurrentURL.startsWith(u'/'))
        return analysis::siteOf(PageURL());
    SiteOfPage& c = m_pageSite;
    if (c.site.isNull() || c.port != CurrentPort || c.host != CurrentHost || c.protocol != CurrentProtocol)
        c = {CurrentProtocol, CurrentHost, CurrentPort, analysis::siteOf(PageURL())};
    return c.site;
}

QString HTTP_Socket::Page_StartSite()
{
    if (m_startSite.site.isNull() || m_startSite.url != StartingURL)
        m_startSite = {StartingURL, analysis::siteOf(StartingURL)};
    return m_startSite.site;
}

analysis::PageJob HTTP_Socket::Page_NewJob()
{
    analysis::PageJob job;
    job.lineBreak = LineBreak;
    job.context = AnalysisState::context(*this);
    // The tables go with the job as shared copies, never as the connection's own.
    job.context.fileTypes = nullptr;
    job.context.skipRules = nullptr;
    job.fileTypes = Page_SharedTable(m_sharedFileTypes, Prefs_etx_map);
    job.skipRules = Page_SharedTable(m_sharedSkipRules, Prefs_URL_Skip);
    job.templates[0] = Regex_HTML;
    job.templates[1] = Regex_CSS1;
    job.templates[2] = Regex_CSS2;
    job.gate = AnalysisState::gate(*this);
    job.extractMail = Prefs_LogEmails == 1;
    return job;
}

void HTTP_Socket::Page_Analyse(const ferrovane::engine::ReplyHeaders& headers, QByteArray body, qint64 bytes,
                               bool fromBuffer)
{
    // No reply is due while the page is analysed: the watchdog waits for the findings.
    if (HTTPTimeOut)
        HTTPTimeOut->hold();
    m_state.moveTo(Phase::Analysing);
    analysis::PageJob job = Page_NewJob();
    job.body = std::move(body);
    job.contentType = headers.contentTypeValue.toLatin1();
    // The re-linked page is only ever saved; with saving off it is not kept.
    job.keepsText = Prefs_SaveFile;
    auto page = std::make_shared<ferrovane::engine::PageAnalyser>(
        std::move(job), ferrovane::engine::PageAnalyser::ReplyFacts{bytes, headers.contentType,
                                                                    headers.lastModified, fromBuffer});
    // The next request leaves first: waking a worker for the page would hold it up.
    Page_RequestAhead(fromBuffer);
    ferrovane::engine::PageAnalyser::start(
        std::move(page), [self = weak_from_this()](const ferrovane::engine::PageAnalyser& p) {
            // A connection dropped meanwhile (a cancel, the
            // session closed) drops the page.
            if (const std::shared_ptr<HTTP_Socket> s = self.lock())
                s->Page_Apply(p);
        });
}

void HTTP_Socket::Page_RequestAhead(bool fromBuffer)
{
    // The wait between a reply and the next request sets the crawl's pace: the next reply travels
    // while this page is analysed. With no free row yet, the claim waits for this page's links.
    // The debug trace keeps each page's steps together, so with it on the request waits as well.
    if (fromBuffer || LastErrorCode != 0 || UserCancelRequested() || !m_state.is(Phase::Analysing)
        || Tracing())
        return;
    auto& h = *notNil(InterfaceHandler);
    if (h.Send_isPaused())
        return;
    const qint64 chosen = h.Send_ClaimFree(id);
    if (chosen < 0)
        return;
    m_pageRequest = Request_Now();
    // The page's reply is in hand until it is applied.
    const qint64 inHand = m_replyInHand;
    m_state.moveTo(Phase::Ahead);
    TakeRow(chosen);
    HTTP_Retrieve();
    m_replyInHand = inHand;
    // The watchdog now covers the request ahead.
    if (HTTPTimeOut && m_state.is(Phase::Ahead))
        HTTPTimeOut->Reset();
}

void HTTP_Socket::Page_EndAhead()
{
    if (!m_state.is(Phase::Ahead))
        return;
    Request_Swap(m_pageRequest);
    m_pageRequest = {};
    // A cancel closes the connection at the end of the page's apply, once.
    m_state.moveTo(Phase::Working);
}

bool HTTP_Socket::Page_KeepForLater(std::function<void()> event)
{
    if (!m_state.is(Phase::Ahead))
        return false;
    // A connection's pages are applied in their order: the reply is read after the page before it.
    if (HTTPTimeOut)
        HTTPTimeOut->hold();
    m_afterPage = std::move(event);
    return true;
}

template <class Self, class Each>
void HTTP_Socket::Request_Parts(Self& self, RequestState& kept, const Each& each)
{
    each(self.QueueIndex, kept.queueIndex);
    each(self.CurrentReferer, kept.referer);
    each(self.CurrentHost, kept.host);
    each(self.CurrentURL, kept.url);
    each(self.CurrentPath, kept.path);
    each(self.CurrentCommand, kept.command);
    each(self.CurrentProtocol, kept.protocol);
    each(self.CurrentPort, kept.port);
    each(self.Session_URL, kept.sessionUrl);
    each(self.HTTP_Status_Code, kept.statusCode);
    each(self.CurrentContentHeader, kept.contentHeader);
    each(self.CurrentDepthLevel, kept.depthLevel);
    each(self.LinkReferer, kept.linkReferer);
    each(self.LineBreak, kept.lineBreak);
}

HTTP_Socket::RequestState HTTP_Socket::Request_Now() const
{
    RequestState now;
    Request_Parts(*this, now, [](const auto& mine, auto& kept) { kept = mine; });
    return now;
}

void HTTP_Socket::Request_Swap(RequestState& o)
{
    Request_Parts(*this, o, [](auto& mine, auto& kept) { std::swap(mine, kept); });
}

void HTTP_Socket::Page_Apply(const ferrovane::engine::PageAnalyser& page)
{
    try {
        // A connection closed meanwhile has given its row up.
        if (m_state.is(Phase::Closed))
            return;
        // With a request ahead, the page is applied with the state of its own request.
        if (m_state.is(Phase::Ahead))
            Request_Swap(m_pageRequest);
        // Its page applied, it holds its row until it claims the next; one kept through a pause
        // closes instead.
        if (m_state.is(Phase::Analysing))
            m_state.moveTo(Phase::Working);
        guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseFull (method)"), [&] {
            if (HTTPTimeOut)
                HTTPTimeOut->Reset();
            const analysis::PageJob& job = page.job();
            const std::optional<analysis::PageFindings>& found = page.findings();
            QString text;
            if (!found) {
                // The analysis failed: the page is read here, where the failure is logged as
                // each step logs it.
                text = HTTP_CleanHTML(analysis::decodePage(job.body, job.contentType));
                CurrentPageTitle = moToolbox::HTML_GetPageTitleFromCode(text);
                Link_Parse(text);
            } else {
                // The steps are traced as they would be if the page were read here.
                Trace("HTTP_CleanHTML", QStringLiteral("IN"));
                Trace("HTTP_CleanHTML", QStringLiteral("OUT"));
                CurrentPageTitle = found->title;
                text = found->text;
                ferrovane::guardedMethod("HTTP_Socket", "Link_Parse", [&] {
                    Trace("Link_Parse", QStringLiteral("IN"));
                    AnalysisState::Sink sink(*this);
                    analysis::replaySteps(found->steps, sink,
                                          [this](const char* method, const std::function<void()>& part) {
                                              ferrovane::guardedMethod("HTTP_Socket", method, [&] {
                                                  Trace(method, QStringLiteral("IN"));
                                                  part();
                                                  Trace(method, QStringLiteral("OUT"));
                                              });
                                          });
                    if (job.extractMail)
                        ferrovane::guardedMethod("HTTP_Socket", "Mail_Extract", [&] {
                            Trace("Mail_Extract", QStringLiteral("IN"));
                            for (const QString& address : found->addresses)
                                Mail_File(address);
                            Trace("Mail_Extract", QStringLiteral("OUT"));
                        });
                    Trace("Link_Parse", QStringLiteral("OUT"));
                });
            }
            const ferrovane::engine::PageAnalyser::ReplyFacts& reply = page.reply();
            if (Prefs_SaveFile)
                Link_Save(CurrentHost + CurrentURL + CurrentPath, Link_Relink(CurrentURL, text).toUtf8(),
                          reply.contentType, reply.lastModified, true);
            HTTP_FinishReply(reply.bytes, reply.fromBuffer);
        });
        // Also when the apply failed half-way.
        Page_EndAhead();
        if (UserCancelRequested())
            HTTP_Close();
        else if (m_afterPage && m_state.is(Phase::Working))
            std::exchange(m_afterPage, nullptr)();
    } catch (const std::exception& e) {
        try {
            ferrovane::logHost().Event_UnhandledException(e);
        } catch (const ferrovane::Failure&) {
        }
    }
}
