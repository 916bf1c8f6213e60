// The toolbar's presses, each turned into its action by the item's name.
#include "windows/crawl/Dlg_Dumper.h"

#include <QAction>

#include "app/Main.h"
#include "app/Pictures.h"
#include "platform/Keyboard.h"
#include "text/Catalogue.h"
#include "windows/crawl/CrawlNeighbours.h"

void Dlg_Dumper::ToolbarMain_Pressed(QAction* item)
{
    if (!item)
        return;
    // The object name is matched, not the caption, so translated captions make no difference; a
    // renamed item would do nothing, without any message.
    const QString name = item->objectName();
    if (name == QLatin1String("DumpButton")) {
        // Ctrl is read from the keyboard at this moment, because the action carries no modifiers.
        Dump_Start(ferrovane::platform::keyboardModifiers() & Qt::ControlModifier);
    } else if (name == QLatin1String("PauseButton")) {
        Dump_Pause();
    } else if (name == QLatin1String("StopButton")) {
        Dump_Cancel();
        Dump_Finish(kErrors::kStatus_DownloadCanceledByUser(), IconStop());
    } else if (name == QLatin1String("ListsButton")) {
        // Set first because showURLLists, unlike showPreferences, isn't handed a window.
        App().ParentWindow = this;
        ferrovane::crawlwindow::neighbours().showURLLists();
    } else if (name == QLatin1String("ResetButton")) {
        List_Reset();
    } else if (name == QLatin1String("ExportButton")) {
        // The result matters only to mayClose, so it is dropped here.
        List_Export();
    } else if (name == QLatin1String("PreferencesButton")) {
        ferrovane::crawlwindow::neighbours().showPreferences(this);
    }
}
