/*
 * Builds the whole bar in the constructor: two local helpers create an action, give it its
 * identity through name() and append it, so the order of the calls is the order on screen. The
 * results land in the public members, through which other code reaches the items.
 */
#include "windows/crawl/Toolbar_Main.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

#include "app/Pictures.h"
#include "text/Catalogue.h"

namespace {

// Clearing the tool tip makes Qt fall back to the caption, so the tip follows later caption
// changes.
void name(QAction* item, const char* itemName, const QString& caption)
{
    item->setObjectName(QLatin1String(itemName));
    item->setText(caption);
    item->setEnabled(true);
    item->setToolTip(QString());
}

} // namespace

Toolbar_Main::Toolbar_Main(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolbarMain"));
    setAccessibleName(QStringLiteral("Crawl toolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    const auto button = [this](const char* itemName, const QString& caption, const QPixmap& icon) {
        // Owned by the toolbar and destroyed with it.
        auto* item = new QAction(this);
        name(item, itemName, caption);
        item->setIcon(QIcon(icon));
        addAction(item);
        return item;
    };
    const auto separator = [this](const char* itemName) {
        QAction* item = addSeparator();
        name(item, itemName, QStringLiteral("Untitled"));
        return item;
    };

    DumpButton = button("DumpButton", kStandardButtons::kStartBtn(), Btn_Run_Blue());
    PauseButton = button("PauseButton", kStandardButtons::kPauseBtn(), Btn_Pause_Orange());
    StopButton = button("StopButton", kStandardButtons::kStopBtn(), Btn_Stop_Red());
    Separator1 = separator("Separator1");
    ListsButton = button("ListsButton", GenericStrings::kLists(), Btn_Document_LightBlue());
    Separator2 = separator("Separator2");
    ResetButton = button("ResetButton", kStandardButtons::kResetBtn(), Btn_Reset_Blue());
    ExportButton = button("ExportButton", kStandardButtons::kExportBtn(), Btn_Export_Green());
    // The expanding widget takes up the spare width and so pushes the items added after it, Help
    // and Preferences, to the far end.
    auto* space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FlexibleSpace = addWidget(space);
    name(FlexibleSpace, "FlexibleSpace", QStringLiteral("Untitled"));
    HelpButton = button("HelpButton", kStandardButtons::kHelpBtn(), Btn_Support_Blue());
    PreferencesButton = button("PreferencesButton", kStandardButtons::kPreferencesBtn(), Btn_Prefs());
}
