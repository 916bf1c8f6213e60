#include "analysis/PageAnalysis.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

#include <QHash>

#include "analysis/PageDecoding.h"
#include "analysis/PageText.h"
#include "analysis/UrlParsing.h"
#include "analysis/cURLExtractor.h"
#include "base/TextUtils.h"
#include "text/moToolbox.h"

namespace ferrovane::analysis {

namespace {

// Records the pipeline's questions. Every link counts as unknown here, so that each one records
// what would be queued; whether the crawl knew it, also from earlier on this page, is its answer
// when the steps are replayed.
class RecordingSink : public LinkSink {
public:
    explicit RecordingSink(std::vector<PageStep>& steps)
        : m_steps(steps)
    {
    }
    bool isKnown(const QString& address) override
    {
        PageStep step;
        step.kind = PageStep::Kind::Known;
        step.address = address;
        step.key = knownLinkKey(address);
        const QString key = text::caseFolded(address);
        if (const auto seen = m_first.constFind(key); seen != m_first.cend())
            step.first = *seen;
        else
            m_first.insert(key, qsizetype(m_steps.size()));
        m_steps.push_back(std::move(step));
        return false;
    }
    void queue(const QueuedLink& link) override
    {
        PageStep step;
        step.kind = PageStep::Kind::Queue;
        step.link = link;
        m_steps.push_back(std::move(step));
    }
    void refuseTooLong(const QString& url) override
    {
        PageStep step;
        step.kind = PageStep::Kind::TooLong;
        step.link.url = url;
        m_steps.push_back(std::move(step));
    }
    bool cancelRequested() override
    {
        PageStep step;
        step.kind = PageStep::Kind::CancelCheck;
        m_steps.push_back(std::move(step));
        return false;
    }

private:
    std::vector<PageStep>& m_steps;
    QHash<QString, qsizetype> m_first;
};

} // namespace

PageFindings analysePage(const PageJob& job)
{
    PageFindings found;
    const QString page = cleanPageText(decodePage(job.body, job.contentType), job.lineBreak);
    found.title = moToolbox::HTML_GetPageTitleFromCode(page);
    if (job.keepsText)
        found.text = page;

    cURLExtractor& extractor = *job.extractor;
    PageContext context = job.context;
    static const StringTable noFileTypes(0, 0);
    static const StringTable noSkipRules(0, 3);
    context.fileTypes = job.fileTypes ? job.fileTypes.get() : &noFileTypes;
    context.skipRules = job.skipRules ? job.skipRules.get() : &noSkipRules;
    context.base = pageBaseOf(extractor, page, job.templates[0], context.referer);

    // A search and about three steps for each link, of which a page has fewer than tags: room
    // for the usual page without regrowing, and a bound for a huge one, which then grows as usual.
    const qsizetype searches = std::size(kResourceSearches) + std::size(kPageLinkSearches);
    found.steps.reserve(size_t(std::min<qsizetype>(searches + QStringView(page).count(u'<') * 3 / 2, 1024)));
    // The names of every search as strings, made once and not for every page.
    struct Names {
        QString tag, attribute;
    };
    static const auto names = [] {
        std::array<Names, std::size(kResourceSearches) + std::size(kPageLinkSearches)> all;
        size_t n = 0;
        for (const SearchSpec& search : kResourceSearches)
            all[n++] = {QString::fromLatin1(search.tag), QString::fromLatin1(search.attribute)};
        for (const SearchSpec& search : kPageLinkSearches)
            all[n++] = {QString::fromLatin1(search.tag), QString::fromLatin1(search.attribute)};
        return all;
    }();
    RecordingSink sink(found.steps);
    // names[at] belongs to the search at that place of the two tables one after the other.
    const auto run = [&](const SearchSpec& search, size_t at, const char* method) {
        PageStep start;
        start.method = method;
        found.steps.push_back(std::move(start));
        const Names& name = names[at];
        searchPage(extractor, search.kind, page, name.tag, name.attribute, job.templates[search.templ],
                   context, sink);
    };
    for (size_t i = 0; i < std::size(kResourceSearches); ++i)
        run(kResourceSearches[i], i, "Link_SeekData");
    if (pageLinksAllowed(job.gate))
        for (size_t i = 0; i < std::size(kPageLinkSearches); ++i)
            run(kPageLinkSearches[i], std::size(kResourceSearches) + i, "Link_SeekLinks");
    if (job.extractMail)
        extractMailAddresses(page, [&found](const QString& address) { found.addresses << address; });
    return found;
}

namespace {

// The links of one search, put to the sink. Handed to runSearch by reference, so that making
// its std::function allocates nothing (twenty times a page on the GUI thread).
struct SearchReplay {
    const std::vector<PageStep>& steps;
    LinkSink& sink;
    // The Known steps the crawl was asked: a link met again on the page is known by then, and the
    // crawl need not be asked twice (a page of 10 MB repeats the same few links many times).
    std::vector<bool>& asked;
    size_t begin = 0, end = 0;

    void operator()() const
    {
        bool known = true;
        for (size_t k = begin; k < end; ++k) {
            const PageStep& step = steps[k];
            switch (step.kind) {
            case PageStep::Kind::Known:
                if (step.first >= 0 && asked[size_t(step.first)]) {
                    known = true;
                } else {
                    known = sink.isKnownByKey(step.address, step.key);
                    asked[k] = true;
                }
                break;
            case PageStep::Kind::Queue:
                if (!known)
                    sink.queue(step.link);
                break;
            case PageStep::Kind::TooLong:
                if (!known)
                    sink.refuseTooLong(step.link.url);
                break;
            case PageStep::Kind::CancelCheck:
                if (sink.cancelRequested())
                    return;
                break;
            case PageStep::Kind::Search:
                break;
            }
        }
    }
};

} // namespace

void replaySteps(const std::vector<PageStep>& steps, LinkSink& sink,
                 const std::function<void(const char* method, const std::function<void()>& part)>& runSearch)
{
    std::vector<bool> asked(steps.size(), false);
    SearchReplay replay{steps, sink, asked};
    const std::function<void()> part(std::cref(replay));
    size_t i = 0;
    while (i < steps.size()) {
        // One search: its Search step, then its links up to the next search.
        const char* method = steps[i].method;
        size_t end = i + 1;
        while (end < steps.size() && steps[end].kind != PageStep::Kind::Search)
            ++end;
        replay.begin = i + 1;
        replay.end = end;
        runSearch(method, part);
        i = end;
    }
}

} // namespace ferrovane::analysis
