// The catalogue texts the crawl's data classes take as parameters, looked up in one place. For the
// crawl window, which links the text catalogue; the classes themselves do not, so that they
// need nothing beyond Qt Core. Look the texts up afresh for each crawl window.
#pragma once

#include "crawl/CrawlEnd.h"
#include "crawl/QueueTexts.h"
#include "text/Catalogue.h"

namespace ferrovane {

inline QueueTexts queueTextsFromCatalogue()
{
    QueueTexts t;
    t.done = Multilingua::kDone();
    t.cancelled = Multilingua::kCancelled();
    t.queued = Multilingua::kQueued();
    t.processing = Multilingua::kProcessing();
    t.activated = GenericLabels::kActivated();
    t.error = GenericStrings::kError();
    t.statusHeader = Multilingua::kStatus();
    t.typeHeader = Multilingua::kType();
    t.resultsHeader = Multilingua::kResults();
    return t;
}

// Fresh look-ups each time, as the crawl state is compared against them.
inline CrawlCaptions crawlCaptionsFromCatalogue()
{
    return {kStandardButtons::kStartBtn(), kStandardButtons::kCancelBtn(), kStandardButtons::kResumeBtn(),
            Multilingua::kCancelling()};
}

// The end text of a crawl in which every row failed, saying what the user can do.
inline QString crawlFailureText(CrawlFailure why)
{
    switch (why) {
    case CrawlFailure::AsksForPassword:
        return kErrors::kError_SiteAsksForPassword();
    case CrawlFailure::RefusedPassword:
        return kErrors::kError_SiteRefusedPassword();
    case CrawlFailure::Unreachable:
        break;
    }
    return kErrors::kError_EveryAddressFailed();
}

} // namespace ferrovane
