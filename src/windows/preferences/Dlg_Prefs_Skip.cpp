// The skip-rule editor: the rule list (a check box and the condition's caption, the pattern, the
// condition code in hidden column 15), its painting, and the editor row with Add, Replace and
// Delete.
#include "windows/preferences/Dlg_Prefs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/Main.h"
#include "base/TextUtils.h"
#include "text/Catalogue.h"

namespace {

// StoreSkipRules saves the code from this column and not the caption, so a change in the caption's
// wording does not affect stored rules.
constexpr int kCodeColumn = 15;

const QColor kSelected(0x2E, 0x8A, 0xF7);
const QColor kEvenRow(0xF5, 0xF5, 0xF5);
const QColor kOddRow(0xFF, 0xFF, 0xFF);

// The caption of a condition code "0" to "5"; empty for any other code.
QString conditionCaption(const QString& code)
{
    // The order must match the rows of Popup_SkipCondition, because Add and Replace store the
    // pop-up's index as the code. The match is on the exact text: "2" gives the third caption,
    // "02" gives none.
    static const QStringList codes = {"0", "1", "2", "3", "4", "5"};
    switch (codes.indexOf(code)) {
    case 0:
        return kisnotequalto::kstartswith();
    case 1:
        return kisnotequalto::kendswith();
    case 2:
        return kisnotequalto::kcontains();
    case 3:
        return kisnotequalto::kdoesnotcontain();
    case 4:
        return kisnotequalto::kisequalto();
    case 5:
        return kisnotequalto::kisnotequalto();
    default:
        return {};
    }
}

} // namespace

void Dlg_Prefs::LB_SkipList_Opening()
{
    QTreeWidgetItem* header = LB_SkipList()->headerItem();
    header->setText(0, Multilingua::kCondition());
    header->setText(1, QStringLiteral("URL"));
}

// Paints from (0, 0) because the caller has moved the painter to the cell's corner, and returns
// true to report the background as drawn. Rows past the last rule come here too; they are never
// selected, so they simply continue the stripes.
bool Dlg_Prefs::LB_SkipList_PaintCellBackground(QPainter& g, const QRect& cell, int row, int)
{
    const QColor colour = LB_SkipList()->isRowSelected(row) ? kSelected : (row % 2 == 0 ? kEvenRow : kOddRow);
    g.fillRect(QRect(0, 0, cell.width(), cell.height()), colour);
    return true;
}

// Sets only the style and returns false, which leaves the drawing of the text to the delegate. In
// column 1 the address colours also replace the white of a selected row.
bool Dlg_Prefs::LB_SkipList_PaintCellText(ferrovane::prefs::CellTextStyle& g, int row, int column)
{
    ferrovane::prefs::ListBox* list = LB_SkipList();
    g.colour = list->isRowSelected(row) ? Qt::white : Qt::black;
    if (row >= list->topLevelItemCount() || column != 1)
        return false;
    // Only a pattern that begins with the plain-web scheme counts as an address.
    if (list->topLevelItem(row)->text(1).startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        g.colour = QColor(0x00, 0x3D, 0xB8);
        g.underline = true;
    } else {
        g.colour = QColor(0xC8, 0x34, 0x00);
        g.underline = false;
    }
    return false;
}

// Brings the editor row in line with the selection. The pattern is set after the buttons because
// setSkipPattern runs ED_SkipURL_TextChanged, which has the last word: a blank pattern disables
// Add and Replace even with a rule selected.
void Dlg_Prefs::LB_SkipList_SelectionChanged()
{
    const int row = LB_SkipList()->selectedRow();
    QLineEdit* pattern = ED_SkipURL();
    if (row < 0) {
        Push_SkipRemove()->setEnabled(false);
        Push_SkipEdit()->setEnabled(false);
        Popup_SkipCondition()->setCurrentIndex(0);
        setSkipPattern(QString());
        return;
    }
    const QTreeWidgetItem* rule = LB_SkipList()->topLevelItem(row);
    Push_SkipRemove()->setEnabled(true);
    Push_SkipEdit()->setEnabled(true);
    // A code no condition stands for (a hand-edited file) shows the first condition.
    const qint64 code = ferrovane::text::leadingInteger(rule->text(kCodeColumn));
    Popup_SkipCondition()->setCurrentIndex(code >= 0 && code < Popup_SkipCondition()->count() ? int(code)
                                                                                              : 0);
    setSkipPattern(rule->text(1));
    pattern->setFocus(Qt::OtherFocusReason);
    pattern->setSelection(0, int(pattern->text().size()));
}

// QLineEdit reports a text change only when the text differs, so clearing a field that is already
// empty would otherwise leave the buttons in their old state.
void Dlg_Prefs::setSkipPattern(const QString& text)
{
    // Setting the field runs its rule, also when the text stays the same.
    if (ED_SkipURL()->text() == text)
        ED_SkipURL_TextChanged();
    else
        ED_SkipURL()->setText(text);
}

// Add needs a pattern that is not blank; Replace needs a selected rule as well. With no selection
// Replace is left alone here, as LB_SkipList_SelectionChanged has disabled it.
void Dlg_Prefs::ED_SkipURL_TextChanged()
{
    if (!ED_SkipURL()->text().trimmed().isEmpty()) {
        Push_SkipAdd()->setEnabled(true);
        if (LB_SkipList()->selectedRow() >= 0)
            Push_SkipEdit()->setEnabled(true);
    } else {
        Push_SkipAdd()->setEnabled(false);
        Push_SkipEdit()->setEnabled(false);
    }
}

// Sets neither the caption nor the tick. Callers set the caption themselves, and Replace relies on
// the tick being left alone so that a switched-off rule stays off.
void Dlg_Prefs::fillSkipRow(QTreeWidgetItem* row, const QString& code, const QString& pattern)
{
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    QFont bold = LB_SkipList()->font();
    bold.setBold(true);
    row->setFont(0, bold);
    row->setText(1, pattern);
    row->setText(kCodeColumn, code);
}

// The list owns the rule once it is added. The rule is completed before it is selected, so a
// selection handler finds its code and pattern in place. The editor is cleared last, since its
// values are read above; the new row stays selected.
void Dlg_Prefs::Push_SkipAdd_Pressed()
{
    ferrovane::prefs::ListBox* list = LB_SkipList();
    QComboBox* condition = Popup_SkipCondition();
    auto* rule = new QTreeWidgetItem();
    rule->setText(0, condition->currentText());
    list->addTopLevelItem(rule);
    fillSkipRow(rule, QString::number(condition->currentIndex()), ED_SkipURL()->text().trimmed());
    rule->setCheckState(0, Qt::Checked);
    list->setSelectedRow(list->topLevelItemCount() - 1);
    condition->setCurrentIndex(0);
    setSkipPattern(QString());
}

void Dlg_Prefs::Push_SkipEdit_Pressed()
{
    ferrovane::prefs::ListBox* list = LB_SkipList();
    const int row = list->selectedRow();
    if (row < 0)
        return;
    QComboBox* condition = Popup_SkipCondition();
    QTreeWidgetItem* rule = list->topLevelItem(row);
    rule->setText(0, condition->currentText());
    fillSkipRow(rule, QString::number(condition->currentIndex()), ED_SkipURL()->text().trimmed());
    condition->setCurrentIndex(0);
    setSkipPattern(QString());
}

void Dlg_Prefs::Push_SkipRemove_Pressed()
{
    ferrovane::prefs::ListBox* list = LB_SkipList();
    const int row = list->selectedRow();
    if (row < 0)
        return;
    {
        // The list would make the next row current and selected; the rule list ends with none.
        const QSignalBlocker quiet(list);
        // The row number was read beforehand, as this clears the selection. takeTopLevelItem hands
        // the item over, so it must be deleted here. With signals blocked the list announces
        // nothing, hence the direct call to LB_SkipList_SelectionChanged afterwards.
        list->setSelectedRow(-1);
        delete list->takeTopLevelItem(row);
        list->setSelectedRow(-1);
    }
    LB_SkipList_SelectionChanged();
}

// Appends without clearing, so it expects an empty list. A rule with an unknown code gets an empty
// caption but keeps its code in the hidden column, and OK stores it unchanged.
void Dlg_Prefs::LoadSkipRules()
{
    const ferrovane::StringTable& rules = App().Prefs_URL_Skip;
    ferrovane::prefs::ListBox* list = LB_SkipList();
    for (int j = 1; j <= rules.lastRow(); ++j) {
        auto* row = new QTreeWidgetItem();
        row->setText(0, QString());
        list->addTopLevelItem(row);
        const QString code = rules.at(j, 1);
        row->setText(0, conditionCaption(code));
        fillSkipRow(row, code, rules.at(j, 2));
        row->setCheckState(0, ferrovane::text::leadingNumber(rules.at(j, 3)) == 1.0 ? Qt::Checked
                                                                                    : Qt::Unchecked);
    }
}

void Dlg_Prefs::StoreSkipRules()
{
    ferrovane::StringTable& rules = App().Prefs_URL_Skip;
    const ferrovane::prefs::ListBox* list = LB_SkipList();
    // Emptying the table first drops deleted rules and keeps the list's order. List rows count
    // from 0 and table rows from 1: a ticked first rule with code "2" and pattern "ads" becomes
    // row 1 with "2", "ads", "1".
    rules.redim(0, 3);
    for (int j = 0; j < list->topLevelItemCount(); ++j) {
        const QTreeWidgetItem* row = list->topLevelItem(j);
        const int stored = rules.appendRow();
        rules.at(stored, 1) = row->text(kCodeColumn);
        rules.at(stored, 2) = row->text(1);
        rules.at(stored, 3) = row->checkState(0) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    }
}
