/*
 * Builds the toolbar once, in its constructor: each button is an action made by one helper and
 * kept in a public member for the window to use.
 */
#include "windows/lists/Toolbar_Lists.h"

#include "app/Pictures.h"
#include "text/Catalogue.h"

namespace {

// The bar is the parent and so deletes the action. The action must be added before widgetForAction
// is asked, as the button widget exists only from then on.
QAction* button(QToolBar* bar, const char* name, const QString& caption, const QPixmap& icon)
{
    auto* item = new QAction(QIcon(icon), caption, bar);
    item->setObjectName(QLatin1String(name));
    item->setEnabled(true);
    item->setToolTip(QString());
    bar->addAction(item);
    // Reached by Tab like any button, so the keyboard can edit the lists.
    if (QWidget* widget = bar->widgetForAction(item))
        widget->setFocusPolicy(Qt::TabFocus);
    return item;
}

} // namespace

Toolbar_Lists::Toolbar_Lists(QWidget* parent)
    : QToolBar(parent)
{
    setAccessibleName(QStringLiteral("Lists toolbar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
    // The order of these calls is the order on screen, so the separator has to be added between
    // Delete and Duplicate.
    NewButton = button(this, "NewButton", kStandardButtons::kNewBtn(), Btn_Add_Blue());
    EditButton = button(this, "EditButton", kStandardButtons::kEditBtn(), Btn_Composing_Orange());
    DeleteButton = button(this, "DeleteButton", kStandardButtons::kDeleteBtn(), Btn_Delete_Red());
    Separator1 = addSeparator();
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setText(QStringLiteral("Untitled"));
    DuplicateButton = button(this, "DuplicateButton", kStandardButtons::kDuplicateBtn(),
                             Btn_Duplicate_lightblue());
}
