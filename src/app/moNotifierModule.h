// The pending requests for the user's attention: one per crawl that ended while the program
// was in the background, all withdrawn when the program comes to the front.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "app/cNotificationRec.h"

namespace moNotifierModule {

// The pending requests; holding a request here is what keeps it installed.
extern std::vector<std::unique_ptr<cNotificationRec>> Notifier;

// Makes a request and keeps it when the system accepted it; a refused one is withdrawn at once.
void NewNotifier(const QString& message, bool mark, bool sound, bool icon, qint64 iconId);
// Withdraws every pending request.
void KillNotifiers();

} // namespace moNotifierModule
