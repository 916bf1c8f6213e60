#include "windows/crawl/CrawlNeighbours.h"

#include <utility>

#include "app/Main.h"
#include "windows/lists/Dlg_Lists.h"
#include "windows/preferences/Dlg_AuthSettings.h"
#include "windows/preferences/Dlg_Prefs.h"

namespace ferrovane::crawlwindow {

void RecordingNeighbours::showAuthSettings(QWidget*, std::function<void()> finished)
{
    calls << QStringLiteral("AuthSettings");
    if (!sheetAnswers.isEmpty()) {
        // Takes the pair out of the script, so each call uses up one. It is stored before finished
        // runs, so the callback already sees the new values.
        const Credentials c = sheetAnswers.takeFirst();
        App().Prefs_UserID = c.userID;
        App().Prefs_Password = c.password;
    }
    if (finished)
        finished();
}

namespace {

// The preferences and the URL-lists windows, each its single instance, and the authentication
// sheet.
class DefaultNeighbours : public Neighbours {
public:
    void showPreferences(QWidget* window) override { Dlg_Prefs::instance()->showPrefs(window); }
    void showURLLists() override
    {
        // The word class is needed because a function of the same name hides the type.
        class Dlg_Lists* window = Dlg_Lists();
        window->show();
        window->raise();
        window->activateWindow();
    }
    void showAuthSettings(QWidget* parent, std::function<void()> finished) override
    {
        Dlg_AuthSettings::showSheet(parent, std::move(finished));
    }
};

} // namespace

} // namespace ferrovane::crawlwindow

namespace ferrovane::platform {
template <>
crawlwindow::Neighbours& Seam<crawlwindow::Neighbours>::defaultInstance()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static crawlwindow::DefaultNeighbours neighbours;
    return neighbours;
}
} // namespace ferrovane::platform
