// The catalogue texts the work queue writes and recognises, looked up once by the crawl window
// and handed to its QueueModel.
#pragma once

#include <QString>

namespace ferrovane {

struct QueueTexts {
    QString done;          // Multilingua.kDone: the lock mark of a finished row
    QString cancelled;     // Multilingua.kCancelled
    QString queued;        // Multilingua.kQueued
    QString processing;    // Multilingua.kProcessing
    QString activated;     // GenericLabels.kActivated
    QString error;         // GenericStrings.kError
    QString statusHeader;  // Multilingua.kStatus, header of column 0
    QString typeHeader;    // Multilingua.kType, header of column 3
    QString resultsHeader; // Multilingua.kResults, header of column 4
};

} // namespace ferrovane
