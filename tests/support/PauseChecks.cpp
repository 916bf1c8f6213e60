/*
 * Compares how often each page was requested over a paused and resumed crawl with what its state
 * at the pause allows, then rejects requests for unknown paths.
 */
#include "PauseChecks.h"

#include <gtest/gtest.h>

namespace ferrovane::testing {

void expectFetchedOnceMore(const std::map<QString, int>& counts, const QStringList& paths,
                           const QSet<QString>& doneAtPause, const QSet<QString>& heldAtPause,
                           const QSet<QString>& completeAtPause, const std::map<QString, int>& atPause)
{
    const auto countOf = [](const std::map<QString, int>& in, const QString& path) {
        const auto hit = in.find(path);
        return hit == in.end() ? 0 : hit->second;
    };
    for (const QString& p : paths) {
        const int n = countOf(counts, p);
        // Tested before the held set, so a page in both must be fetched exactly once.
        if (completeAtPause.contains(p)) {
            EXPECT_EQ(n, 1) << p.toStdString() << " was complete and analysed at the pause";
        } else if (heldAtPause.contains(p)) {
            // A count of 0 at the pause allows 1 or 2 requests in all; a count of 1 requires
            // exactly 2.
            EXPECT_GE(n, countOf(atPause, p) + 1)
                << p.toStdString() << " is not fetched again after the resume";
            EXPECT_LE(n, 2) << p.toStdString();
        } else {
            EXPECT_EQ(n, 1) << p.toStdString()
                            << (doneAtPause.contains(p) ? " was finished at the pause" : "");
        }
    }
    for (const auto& [path, n] : counts)
        EXPECT_TRUE(paths.contains(path)) << path.toStdString() << " is no page of the site";
}

} // namespace ferrovane::testing
