/*
 * Builds four checkable actions in an exclusive group, so that pressing one releases the one
 * pressed before, and filters the events of their buttons to keep tooltips away. The first action
 * starts pressed; no page is switched here.
 */
#include "windows/preferences/Toolbar_Prefs.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>

#include "app/Pictures.h"
#include "text/Catalogue.h"

Toolbar_Prefs::Toolbar_Prefs(QWidget* parent)
    : QToolBar(parent)
{
    // Its buttons switch the window's pages.
    setAccessibleName(QStringLiteral("Pages"));
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    const auto item = [this](const char* name, const QString& caption, const QPixmap& icon, bool pressed) {
        auto* button = new QAction(this);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setEnabled(true);
        button->setCheckable(true);
        button->setChecked(pressed);
        button->setToolTip(QString());
        button->setIcon(QIcon(icon));
        m_group->addAction(button);
        // The button widget exists only once the action is in the toolbar, so widgetForAction()
        // has to come after this.
        addAction(button);
        // The items have no tooltip (the toolkit would show the caption again).
        // Reached by Tab too: the page buttons are the way to the other pages.
        if (QWidget* widget = widgetForAction(button)) {
            widget->installEventFilter(this);
            // Tab alone gives the focus: a click on a button leaves it where it was.
            widget->setFocusPolicy(Qt::TabFocus);
            widget->setObjectName(QLatin1String(name));
        }
        return button;
    };
    GeneralButton = item("GeneralButton", GenericStrings::kPrefPanel_General(), Btn_Prefs(), true);
    FilesButton = item("FilesButton", Multilingua::kPMap(), Btn_Duplicate_lightblue(), false);
    SkipButton = item("SkipButton", Multilingua::kSkip(), Btn_Skip_Orange(), false);
    NetworkButton = item("NetworkButton", GenericStrings::kPrefPanel_Network(), Btn_Server_Blue(), false);
}

bool Toolbar_Prefs::eventFilter(QObject* watched, QEvent* event)
{
    // An action with an empty tooltip falls back to its text, so the event is stopped here before
    // the button can act on it.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}
