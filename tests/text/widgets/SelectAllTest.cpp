/*
 * Runs Select All and the enabling of its menu item against one control of each kind. Each table
 * row builds a control, has the menu item enabled or disabled for it, performs the selection and
 * reads back what became selected. A second test leaves the item out of the call, so that it has
 * to come from the installed lookup, which is shared state and is emptied again at the end.
 */
#include <functional>
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "text/widgets/moToolboxWidgets.h"

namespace {

// Returns a list without a parent, so the caller owns it.
QListWidget* list(QAbstractItemView::SelectionMode mode, int rows)
{
    auto* l = new QListWidget;
    l->setSelectionMode(mode);
    for (int i = 0; i < rows; ++i)
        l->addItem(QStringLiteral("row %1").arg(i));
    return l;
}

// The text is used only by an editable box; a fixed one keeps its first item as the current one.
QComboBox* combo(bool editable, const QString& text)
{
    auto* c = new QComboBox;
    c->setEditable(editable);
    c->addItem(QStringLiteral("first"));
    if (editable)
        c->setEditText(text);
    return c;
}

// What Select All left selected, as text or a row count.
QString selection(QWidget* w)
{
    // Start and length of the selection. Qt gives a start of -1 when nothing is selected, so an
    // empty field reads -1+0 and a fully selected abc reads 0+3.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return QStringLiteral("%1+%2").arg(e->selectionStart()).arg(e->selectedText().size());
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->textCursor().selectedText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->textCursor().selectedText();
    // Only an editable combo box has a line edit, which is then read like a text field; a pop-up
    // menu gives an empty string.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit() ? selection(c->lineEdit()) : QString();
    if (auto* l = qobject_cast<QListWidget*>(w))
        return QString::number(l->selectedItems().size());
    return {};
}

} // namespace

TEST(SelectAll, SelectsAndEnablesByTheKindOfTheFocusedControl)
{
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        bool enabled;
        QString selected;
    };
    const Case cases[] = {
        {"text field", [] { return new QLineEdit(QStringLiteral("abc")); }, true, QStringLiteral("0+3")},
        {"empty text field", [] { return new QLineEdit; }, false, QStringLiteral("-1+0")},
        {"text area", [] { return new QTextEdit(QStringLiteral("ab")); }, true, QStringLiteral("ab")},
        {"empty text area", [] { return new QPlainTextEdit; }, false, QString()},
        {"plain text area", [] { return new QPlainTextEdit(QStringLiteral("xyz")); }, true,
         QStringLiteral("xyz")},
        {"combo box", [] { return combo(true, QStringLiteral("abc")); }, true, QStringLiteral("0+3")},
        {"empty combo box", [] { return combo(true, QString()); }, false, QStringLiteral("-1+0")},
        {"pop-up menu", [] { return combo(false, QString()); }, false, QString()},
        {"multiple-row list", [] { return list(QAbstractItemView::ExtendedSelection, 3); }, true,
         QStringLiteral("3")},
        {"multi-selection list", [] { return list(QAbstractItemView::MultiSelection, 1); }, true,
         QStringLiteral("1")},
        {"empty multiple-row list", [] { return list(QAbstractItemView::ExtendedSelection, 0); }, false,
         QStringLiteral("0")},
        {"single-row list", [] { return list(QAbstractItemView::SingleSelection, 3); }, false,
         QStringLiteral("0")},
        {"push button", [] { return new QPushButton(QStringLiteral("OK")); }, false, QString()},
    };
    QAction item(QStringLiteral("Select All"));
    item.setObjectName(QStringLiteral("EditSelectAllMenu"));
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> w(c.make());
        // Starts from the opposite of the expected state, so a call that leaves the item untouched
        // fails the row.
        item.setEnabled(!c.enabled);
        moToolbox::Interface_Control_SelectAll_Enable(w.get(), &item);
        EXPECT_EQ(item.isEnabled(), c.enabled) << c.what;
        // Called for the disabled kinds too: a single-row list must still end with 0 rows
        // selected.
        moToolbox::Interface_Control_SelectAll(w.get());
        EXPECT_EQ(selection(w.get()), c.selected) << c.what;
    }
    item.setEnabled(true);
    // Without a focused control the item is disabled, which is why it is enabled just before.
    moToolbox::Interface_Control_SelectAll_Enable(nullptr, &item);
    EXPECT_FALSE(item.isEnabled());
    // Nothing to compare here; the calls only have to return when given null.
    moToolbox::Interface_Control_SelectAll(nullptr);
    moToolbox::Interface_Control_SelectAll_Enable(nullptr, nullptr);
}

TEST(SelectAll, TheMenuItemComesFromTheInstalledLookup)
{
    QAction item(QStringLiteral("Select All"));
    QLineEdit field(QStringLiteral("abc"));
    item.setEnabled(false);
    // No lookup is installed yet, so the call finds no item and this one stays disabled although
    // the field has text.
    moToolbox::Interface_Control_SelectAll_Enable(&field);
    EXPECT_FALSE(item.isEnabled());
    ferrovane::text::setEditSelectAllMenuLookup([&] { return &item; });
    moToolbox::Interface_Control_SelectAll_Enable(&field);
    EXPECT_TRUE(item.isEnabled());
    // The lookup captures a local variable by reference, so it has to go before the item does; a
    // later call would otherwise reach a destroyed action.
    ferrovane::text::setEditSelectAllMenuLookup({});
}
