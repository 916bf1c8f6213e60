/*
 * Works out whether Select All applies to a control, carries it out and sets the menu item to
 * match. Both canSelectAll and Interface_Control_SelectAll find the kind of control by trying
 * casts in the same order, so a new kind has to be added to both. The one-argument enable gets its
 * menu item from a lookup shared through a static, and does nothing until one is installed.
 */
#include "text/widgets/moToolboxWidgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ferrovane::text {

namespace {

// The static is built on first use, so installing a lookup does not depend on the start-up order
// of other files.
std::function<QAction*()>& selectAllMenuLookup()
{
    static std::function<QAction*()> lookup;
    return lookup;
}

bool allowsSeveralRows(const QAbstractItemView* view)
{
    return view->selectionMode() == QAbstractItemView::MultiSelection
           || view->selectionMode() == QAbstractItemView::ExtendedSelection;
}

} // namespace

void setEditSelectAllMenuLookup(std::function<QAction*()> lookup)
{
    // Replaces an earlier lookup; an empty function switches the one-argument enable off again.
    selectAllMenuLookup() = std::move(lookup);
}

// The kinds are tested in this order; a combo box's own line edit counts as a text field.
bool canSelectAll(const QWidget* control)
{
    if (!control)
        return false;
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return !field->text().isEmpty();
    if (const auto* area = qobject_cast<const QTextEdit*>(control))
        return !area->document()->isEmpty();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(control))
        return !area->document()->isEmpty();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->isEditable() && !combo->currentText().isEmpty();
    // Rows are counted below the view's root index, since a view may show just one branch of its
    // model. A view without a model has nothing to select.
    if (const auto* list = qobject_cast<const QAbstractItemView*>(control))
        return allowsSeveralRows(list) && list->model() && list->model()->rowCount(list->rootIndex()) > 0;
    return false;
}

} // namespace ferrovane::text

namespace moToolbox {

void Interface_Control_SelectAll(QWidget* control)
{
    if (!control)
        return;
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->selectAll();
    } else if (auto* area = qobject_cast<QTextEdit*>(control)) {
        area->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // lineEdit() is null for a combo box that is not editable, which is then left alone.
        if (QLineEdit* edit = combo->lineEdit())
            edit->setSelection(0, int(edit->text().size()));
    } else if (auto* list = qobject_cast<QAbstractItemView*>(control)) {
        // One selection change for all rows; single-row lists are left unchanged.
        if (ferrovane::text::allowsSeveralRows(list))
            list->selectAll();
    }
}

void Interface_Control_SelectAll_Enable(QWidget* control, QAction* editSelectAllMenu)
{
    // canSelectAll is false for a null control, so losing the focused control disables the item.
    if (editSelectAllMenu)
        editSelectAllMenu->setEnabled(ferrovane::text::canSelectAll(control));
}

void Interface_Control_SelectAll_Enable(QWidget* control)
{
    const auto& lookup = ferrovane::text::selectAllMenuLookup();
    if (lookup)
        Interface_Control_SelectAll_Enable(control, lookup());
}

void Interface_SetButtonHeight(QWidget*) {}

} // namespace moToolbox
