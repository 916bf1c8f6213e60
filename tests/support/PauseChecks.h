// What a whole crawl that was paused and resumed must have asked of the server.
#pragma once

#include <map>

#include <QSet>
#include <QString>
#include <QStringList>

namespace ferrovane::testing {

// A page finished at the pause is fetched once, and so is a page whose reply was complete and
// still analysed at the pause (`completeAtPause`): its findings are applied, never thrown away. A
// page held at the pause had its request out when the pause dropped it: it is fetched once more
// after the resume, and the dropped request may or may not have reached the server (`atPause`
// counts the requests seen when the pause came). Every other page is fetched once.
void expectFetchedOnceMore(const std::map<QString, int>& counts, const QStringList& paths,
                           const QSet<QString>& doneAtPause, const QSet<QString>& heldAtPause,
                           const QSet<QString>& completeAtPause, const std::map<QString, int>& atPause);

} // namespace ferrovane::testing
