// One page's analysis apart from its connection, so that it can run on a worker thread: the
// decoding, the cleaning, the title, the link searches and the address extraction. What the
// link pipeline asks the crawl (is a link known, queue it, is the crawl cancelled) is recorded
// in order, and the connection puts the same questions to the crawl afterwards in one step.
#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "analysis/LinkSearch.h"
#include "base/Table2D.h"

namespace ferrovane::analysis {

// What a page's analysis needs, copied from its connection or shared with it read-only.
struct PageJob {
    QByteArray body;
    QByteArray contentType; // the Content-Type value, for the charset
    QString lineBreak;
    PageContext context; // the base and the two tables are filled in by the analysis
    // The cleaned page text is kept in the findings (a page to be saved is re-linked from it).
    bool keepsText = false;
    // Shared with the connection, the same for its every page; none stands for an empty table.
    std::shared_ptr<const StringTable> fileTypes;
    std::shared_ptr<const StringTable> skipRules;
    QString templates[3]; // the HTML, url(...) and @import templates
    GateInput gate;
    bool extractMail = false;
    // The searcher, used by one page at a time.
    std::shared_ptr<cURLExtractor> extractor;
};

// One question of the link pipeline, in page order.
struct PageStep {
    enum class Kind { Search, Known, Queue, TooLong, CancelCheck };
    Kind kind = Kind::Search;
    const char* method = nullptr; // Search: "Link_SeekData" or "Link_SeekLinks"
    QString address;              // Known
    QString key;                  // Known: the address's knownLinkKey
    // Known: the step of the address's first Known on this page, or -1 when this is the first.
    qsizetype first = -1;
    QueuedLink link; // Queue, TooLong (its url): follows the Known of its link
};

struct PageFindings {
    QString title;
    std::vector<PageStep> steps;
    QStringList addresses; // candidates in page order, when the job asked for them
    QString text;          // the cleaned page, when the job asked for it
};

// Analyses the page. Whether the crawl knows a link is asked only when the steps are replayed.
PageFindings analysePage(const PageJob& job);

// Puts the recorded questions to sink: a link is queued only when sink did not know it, and a
// search ends where sink's cancel test says so. runSearch runs each search's part (to catch
// and log its failures as that search would).
void replaySteps(const std::vector<PageStep>& steps, LinkSink& sink,
                 const std::function<void(const char* method, const std::function<void()>& part)>& runSearch);

} // namespace ferrovane::analysis
