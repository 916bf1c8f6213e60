// The file-type list: the window's working copy of the file-type map, the list that shows it
// (extension with a check box and the type's icon, description, and the map row as a hidden key),
// its painting, the check-box click, and the selector that sets whole classes of types.
#include "windows/preferences/Dlg_Prefs.h"

#include <QMenu>
#include <QPainter>

#include "app/Main.h"
#include "base/TextUtils.h"
#include "text/Catalogue.h"
#include "windows/preferences/PrefsPlatform.h"

namespace {

// CreateControls hides the columns from 2 on, so the key is never seen by the user.
constexpr int kKeyColumn = 2;

const QColor kSelected(0x2E, 0x8A, 0xF7);
const QColor kEvenRow(0xF5, 0xF5, 0xF5);
const QColor kOddRow(0xFF, 0xFF, 0xFF);

// While the program sets the list's check boxes, the clicks' handler keeps out.
class FillingGuard {
public:
    explicit FillingGuard(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        // The old value is kept rather than assumed false, so an inner guard does not end the
        // protection of an outer one; the destructor restores it on an early return or exception
        // too.
        m_flag = true;
    }
    ~FillingGuard() { m_flag = m_was; }
    FillingGuard(const FillingGuard&) = delete;
    FillingGuard& operator=(const FillingGuard&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

int mapRowOf(const QTreeWidgetItem* row)
{
    // The map row comes from the key and not from the position in the list, so the two need not be
    // in the same order.
    return int(ferrovane::text::leadingInteger(row->text(kKeyColumn)));
}

} // namespace

void Dlg_Prefs::LoadMap()
{
    FillingGuard filling(m_fillingMap);
    ferrovane::prefs::ListBox* list = LB_Map();
    list->setUpdatesEnabled(false);
    list->clear();

    Main& app = App();
    const int rows = app.etx_map.lastRow();
    etx_map.redim(rows, 9);
    // Rows and columns count from 1; index 0 is not copied. A map whose last row is 0 gives an
    // empty list.
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= 9; ++j)
            etx_map.at(i, j) = app.etx_map.at(i, j);

    for (int j = 1; j <= rows; ++j) {
        const QString extension = etx_map.at(j, 3);
        auto* row = new QTreeWidgetItem();
        row->setText(0, extension);
        // From here the list owns the row, and clear() deletes it at the next load. Since the row
        // is already in the list, each setting below emits itemChanged, which the guard keeps from
        // reaching LB_Map_CellAction.
        list->addTopLevelItem(row);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setIcon(0, app.Map_SetIcon(QString(), QStringLiteral("tempfile") + extension, 0, 0, 16));
        row->setCheckState(0, ferrovane::text::leadingNumber(etx_map.at(j, 7)) == 1.0 ? Qt::Checked
                                                                                      : Qt::Unchecked);
        row->setText(1, etx_map.at(j, 1));
        row->setText(kKeyColumn, QString::number(j));
    }
    list->setUpdatesEnabled(true);
}

void Dlg_Prefs::LB_Map_Opening()
{
    QTreeWidgetItem* header = LB_Map()->headerItem();
    header->setText(0, GenericStrings::kFileKind());
    header->setText(1, Multilingua::kDescription());
    LB_Map()->setIconSize(QSize(16, 16));
}

bool Dlg_Prefs::LB_Map_PaintCellBackground(QPainter& g, const QRect& cell, int row, int)
{
    // Rows count from 0, so the first row takes the even colour. The selection colour wins over
    // the stripes.
    const QColor colour = LB_Map()->isRowSelected(row) ? kSelected : (row % 2 == 0 ? kEvenRow : kOddRow);
    g.fillRect(QRect(0, 0, cell.width(), cell.height()), colour);
    return true;
}

bool Dlg_Prefs::LB_Map_PaintCellText(ferrovane::prefs::CellTextStyle& g, int row, int)
{
    g.colour = LB_Map()->isRowSelected(row) ? Qt::white : Qt::black;
    return false;
}

void Dlg_Prefs::LB_Map_CellAction(int row, int column)
{
    if (column != 0)
        return;
    const QTreeWidgetItem* item = LB_Map()->topLevelItem(row);
    // topLevelItem gives null for a row outside the list, such as the -1 that indexOfTopLevelItem
    // returns for an unknown item.
    if (!item)
        throw ferrovane::OutOfBoundsException();
    const bool on = item->checkState(0) == Qt::Checked;
    // Only the window's copy changes here; the application's map is left alone.
    etx_map.at(mapRowOf(item), 7) = on ? QStringLiteral("1") : QStringLiteral("0");
}

void Dlg_Prefs::LB_Map_RowExpanded(int) {}

void Dlg_Prefs::Interface_CM_Selector()
{
    QMenu menu(this);
    // Each entry carries its tag as data, so the choice depends neither on the caption's language
    // nor on the entry's place in the menu.
    const auto item = [&menu](const QString& caption, int tag) { menu.addAction(caption)->setData(tag); };
    item(GenericStrings::kAll(), 0);
    item(Multilingua::kNone(), 1);
    menu.addSeparator();
    item(GenericStrings::kPictures() + QStringLiteral(" (GIF,JPG,...)"), 2);
    item(Multilingua::kMovies() + QStringLiteral(" (MOV, MPG,...)"), 3);
    item(Multilingua::kSounds() + QStringLiteral(" (MP3, MID, WAV...)"), 4);
    menu.addSeparator();
    item(QStringLiteral("HTML (HTML,HTM,TXT...)"), 5);
    item(GenericStrings::kDocuments() + QStringLiteral(" (PDF,DOC,SIT,ZIP...)"), 6);

    QAction* chosen = ferrovane::prefs::prefsPlatform().popUpMenu(menu);
    // The menu was closed without a choice, so no flag changes.
    if (!chosen)
        return;
    const int tag = chosen->data().toInt();
    static const QStringList classes = {"image", "video", "audio", "text", "application"};
    for (int i = 1; i <= etx_map.lastRow(); ++i) {
        const QString mimeType = etx_map.at(i, 2);
        // "image/gif" gives "image". Without a slash indexOf returns -1, and left(-1) returns the
        // whole text.
        const QString rowClass = mimeType.left(mimeType.indexOf(u'/'));
        QString& flag = etx_map.at(i, 7);
        if (tag == 0) {
            flag = QStringLiteral("1");
        } else if (tag == 1) {
            flag = QStringLiteral("0");
        } else if (tag >= 2 && tag <= 6) {
            // Tags 2 to 6 map to classes 0 to 4, so tag 3 means "video". A plain choice selects
            // that class alone; with the command key down the other rows keep their flags, which
            // adds the class to the selection.
            if (rowClass.compare(classes.at(tag - 2), Qt::CaseInsensitive) == 0)
                flag = QStringLiteral("1");
            else if (!ferrovane::prefs::prefsPlatform().commandKeyDown())
                flag = QStringLiteral("0");
        }
    }
    RefreshMapChecks();
}

void Dlg_Prefs::RefreshMapChecks()
{
    // setCheckState emits itemChanged; without the guard each row would be written back to the map
    // while it is being shown.
    FillingGuard filling(m_fillingMap);
    ferrovane::prefs::ListBox* list = LB_Map();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = list->topLevelItem(r);
        if (!row->flags().testFlag(Qt::ItemIsUserCheckable))
            continue;
        row->setCheckState(0,
                           etx_map.at(mapRowOf(row), 7) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    }
}
