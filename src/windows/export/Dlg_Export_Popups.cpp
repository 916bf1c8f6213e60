// The export dialog's two pop-ups: their rows and tags, the delimiter choice and the refusal of
// an encoding the system cannot convert.
#include "windows/export/Dlg_Export.h"

#include "app/Main.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/export/core/ExportFormats.h"

using namespace ferrovane::exporting;

// Clearing first lets the rows be loaded again without duplicates. The application's delimiter is
// set to the tab of row 0, so that it agrees with the row selected here until a saved choice is
// restored.
void Dlg_Export::Interface_LoadFieldDelimiters()
{
    QComboBox* popup = Popup_FieldDelimiter();
    popup->clear();
    for (const DelimiterRow& row : delimiterRows()) {
        popup->addItem(row.text);
        popup->setItemData(popup->count() - 1, row.tag);
    }
    popup->setCurrentIndex(0);
    App().Prefs_ExportDelimiter = QStringLiteral("\t");
}

void Dlg_Export::Interface_LoadEncodings()
{
    QComboBox* popup = Popup_Encoding();
    popup->clear();
    for (const EncodingRow& row : encodingRows()) {
        if (row.isSeparator())
            popup->insertSeparator(popup->count());
        else
            popup->addItem(row.text);
        // Separators count as items too, so the last position is right for both kinds of row. Each
        // row needs its tag: missing data would read as 0, which is the tag of ISO-8859-1.
        popup->setItemData(popup->count() - 1, row.tag);
    }
    popup->setCurrentIndex(0);
}

void Dlg_Export::Popup_FieldDelimiter_SelectionChanged()
{
    // The choice reaches the application object at once, before OK. Position -1, which an emptied
    // pop-up has, gives a null text and changes nothing.
    if (const QString d = delimiterAt(Popup_FieldDelimiter()->currentIndex()); !d.isNull())
        App().Prefs_ExportDelimiter = d;
}

void Dlg_Export::Popup_Encoding_SelectionChanged()
{
    QComboBox* popup = Popup_Encoding();
    if (popup->currentIndex() < 0)
        return;
    // The row text is cut at its first blank before the lookup: "Shift-JIS Japanese" is looked up
    // as "Shift-JIS".
    const ferrovane::TextEncoding encoding = moToolbox::Internet_CharsetToEncoding(
        charsetNameOf(popup->currentText()));
    if (encodingConverters().hasConverter(encoding))
        return;
    moToolbox::Interface_ShowAlert(
        1, GenericStrings::kWarning(), GenericErrors::kError_EncodingNotAvailable(), QString(),
        kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
    popup->setCurrentIndex(0);
}
