// Finding the links of a page and deciding which of them become rows of the work queue: the
// search templates, the walk through a page, the link pipeline (file type, scheme, normalising,
// skip rules, known links, external links, depth and deeper-only), and the page-link gate.
#pragma once

#include <functional>

#include <QString>

#include "base/Table2D.h"

class cURLExtractor;
class LinkMatch;

namespace ferrovane::analysis {

// Resources (pictures, scripts, style sheets) or links to other pages.
enum class SearchKind { Resources, PageLinks };

// Depth 500 means no limit.
inline constexpr qint64 kUnlimitedDepth = 500;

// What the pipeline knows of the page being analysed.
struct PageContext {
    QString referer;                        // the page's URL as it was requested; links resolve against it
    QString base;                           // the page's BASE HREF resolved against its URL, or ""
    qint64 depth = 0;                       // the depth of the page's row: 0 for a start row
    const StringTable* fileTypes = nullptr; // the file-type map: column 3 extension, 7 download, 8 parse
    const StringTable* skipRules = nullptr; // code, pattern, enabled flag
    qint64 allowExternal = 0;
    qint64 depthLevel = kUnlimitedDepth;
    qint64 onlyDeeper = 0;
    bool operator==(const PageContext&) const = default;
};

// A link that passed every rule.
struct QueuedLink {
    QString link; // the relative form the link was reduced to
    QString url;  // the absolute URL to queue
    qint64 secure = 0;
    qint64 depth = 0; // the page's depth + 1
    bool noParse = false;
};

// The crawl's side of the pipeline.
class LinkSink {
public:
    virtual ~LinkSink() = default;
    // True when the link address was known; a false answer registers it.
    virtual bool isKnown(const QString& address) = 0;
    // The same, with the address's knownLinkKey already made (a worker makes it for a page).
    virtual bool isKnownByKey(const QString& address, const QString& key)
    {
        Q_UNUSED(key);
        return isKnown(address);
    }
    virtual void queue(const QueuedLink& link) = 0;
    // A link that passed every rule but is too long to be queued.
    virtual void refuseTooLong(const QString& url) { Q_UNUSED(url); }
    // Asked after each link; true ends the search.
    virtual bool cancelRequested() = 0;
};

enum class LinkVerdict {
    Queued,
    Empty,
    FileType,
    Scheme,
    Skipped,
    Known,
    External,
    Depth,
    NotDeeper,
    TooLong
};

// Runs one link text (as matchedLink gives it) through the pipeline: the link is resolved against
// the page's base as a browser resolves it, and the rules read the resolved URL. A link that
// passes goes to sink.queue(); one that would pass but is longer than kMaxQueuedUrlLength goes
// to sink.refuseTooLong().
LinkVerdict filterLink(SearchKind kind, const QString& linkText, const PageContext& page, LinkSink& sink);

// The link of a match as the page gives it: group 2, or for a value in quotes the whole value up
// to its closing quote, blanks included, cut at a "#" that begins no character reference. end
// (when given) gets where the search goes on.
QString matchedLink(const QString& html, const LinkMatch& m, qsizetype* end = nullptr);

// The links-log line for a URL that is not queued because it is too long.
QString tooLongLogLine(const QString& url);

// The base of a page: the value of its BASE HREF (HTML text) resolved against the page's URL;
// "" when it names no http or https URL.
QString pageBase(const QString& baseHrefValue, const QString& pageUrl);
// The base of the page html at pageUrl, from its first BASE HREF as htmlTemplate finds it; looked
// up once per page text, since every search of a page shares it.
QString pageBaseOf(cURLExtractor& extractor, const QString& html, const QString& htmlTemplate,
                   const QString& pageUrl);

// Walks html with one filled template: every match's group 2 goes to onLink in the order of the
// page, and the search goes on just after that group; onLink returns false to end the walk.
void walkPage(cURLExtractor& extractor, const QString& html, const QString& tag, const QString& attribute,
              const QString& templ, const std::function<bool(const QString& link)>& onLink);

// One search of a page: the walk with tag, attribute and templ, every match through the
// pipeline and the cancel test. Returns false when the cancel test ended it.
bool searchPage(cURLExtractor& extractor, SearchKind kind, const QString& html, const QString& tag,
                const QString& attribute, const QString& templ, const PageContext& page, LinkSink& sink);

// The page-link gate of a page.
struct GateInput {
    qint64 extractLinks = 1;
    QString host;         // the page's site (siteOf)
    QString startingHost; // the site of the crawl's start URL
    qint64 allowExternal = 0;
    qint64 depth = 0;
    qint64 depthLevel = kUnlimitedDepth;
    bool operator==(const GateInput&) const = default;
};
bool pageLinksAllowed(const GateInput& in);

// The searches of a page, in their order.
struct SearchSpec {
    SearchKind kind;
    const char* tag;
    const char* attribute;
    int templ; // 0 the HTML template, 1 the url(...) one, 2 the @import one
};
extern const SearchSpec kResourceSearches[14];
extern const SearchSpec kPageLinkSearches[6];

} // namespace ferrovane::analysis
