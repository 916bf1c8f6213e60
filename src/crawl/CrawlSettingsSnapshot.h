// The settings one crawl runs with, taken from the application's settings.
#pragma once

#include "engine/CrawlSettings.h"

namespace ferrovane {

class SettingsValues;

// The snapshot of values for the next crawl. The crawl window's own choices, the credentials box
// (auth) and whole site or this page only (extractLinks), are not the application's and are
// given as they stand. The pool always has connection 0, and a request always waits at least a
// second; pages are not saved and no request is a HEAD first.
CrawlSettings crawlSettingsSnapshot(const SettingsValues& values, bool auth, qint64 extractLinks);

} // namespace ferrovane
