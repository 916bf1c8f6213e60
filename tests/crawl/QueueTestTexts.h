// The English catalogue texts the queue tests run with.
#pragma once

#include "crawl/QueueTexts.h"

// Sets the texts from literals, so a test can compare cells with fixed English words. The struct
// is returned by value, so a caller may change its own copy.
inline ferrovane::QueueTexts englishQueueTexts()
{
    ferrovane::QueueTexts t;
    t.done = QStringLiteral("Done");
    t.cancelled = QStringLiteral("Cancelled");
    t.queued = QStringLiteral("Queued...");
    t.processing = QStringLiteral("Processing...");
    t.activated = QStringLiteral("Activated");
    t.error = QStringLiteral("Error");
    t.statusHeader = QStringLiteral("Status");
    t.typeHeader = QStringLiteral("Type");
    t.resultsHeader = QStringLiteral("Results");
    return t;
}
