#include "app/moNotifierModule.h"

namespace moNotifierModule {

std::vector<std::unique_ptr<cNotificationRec>> Notifier;

void NewNotifier(const QString& message, bool mark, bool sound, bool icon, qint64 iconId)
{
    auto request = std::make_unique<cNotificationRec>(message, mark, sound, icon, iconId);
    if (request->Valid)
        Notifier.push_back(std::move(request));
}

void KillNotifiers()
{
    // The list is emptied before the requests end, so that a withdrawal never sees it half cleared.
    std::vector<std::unique_ptr<cNotificationRec>> ending;
    ending.swap(Notifier);
}

} // namespace moNotifierModule
