// Activation: the Window menu's check mark, the idle toolbar and the snapshot of the crawl
// settings that the window's next crawl runs with.
#include "windows/crawl/Dlg_Dumper.h"

#include <QPushButton>

#include "app/Main.h"
#include "base/Failure.h"
#include "crawl/CrawlSettingsSnapshot.h"
#include "text/Catalogue.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::required;

namespace {

const QString kActivatePlace = QStringLiteral("[Dlg_Dumper] Activate (event)");
}

// Idle is read off the button's text, so the answer is only as current as the last caption set:
// showCrawlState has to write the new caption before anything asks.
bool Dlg_Dumper::isIdleCaption() const
{
    return m_Push_Start->text().compare(kStandardButtons::kStartBtn(), Qt::CaseInsensitive) == 0;
}

void Dlg_Dumper::Event_Activated()
{
    ferrovane::guarded(kActivatePlace, [this] {
        // The check mark comes before the idle test, so it moves to the activated window during a
        // crawl too. The toolbar and the snapshot are left alone then.
        required(windowMenuItem())->setChecked(true);
        if (!isIdleCaption())
            return;
        m_ToolbarMain->DumpButton->setEnabled(true);
        m_ToolbarMain->PauseButton->setEnabled(false);
        m_ToolbarMain->StopButton->setEnabled(false);
        m_ToolbarMain->PreferencesButton->setEnabled(true);
        takeSettingsSnapshot();
    });
}

void Dlg_Dumper::Event_Deactivated()
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] Deactivate (event)"),
                       [this] { required(windowMenuItem())->setChecked(false); });
}

void Dlg_Dumper::takeSettingsSnapshotWhileIdle()
{
    ferrovane::guarded(kActivatePlace, [this] {
        if (isIdleCaption())
            takeSettingsSnapshot();
    });
}

void Dlg_Dumper::takeSettingsSnapshot()
{
    // The session's present Prefs_Auth and Prefs_ExtractLinks are passed into the new snapshot.
    // They are read through a reference into the settings that setSettings replaces, so they must
    // be used before that call.
    const ferrovane::CrawlSettings& current = m_session->settings();
    m_session->setSettings(
        ferrovane::crawlSettingsSnapshot(App(), current.Prefs_Auth, current.Prefs_ExtractLinks));
}
