// The export dialog's choices: the opening, restoring them from the application object, the
// enabling of OK, and what OK and Cancel hand back.
#include "windows/export/Dlg_Export.h"

#include <QShowEvent>
#include <QSignalBlocker>

#include "app/Main.h"
#include "base/Failure.h"
#include "base/TextUtils.h"
#include "text/moToolbox.h"
#include "text/widgets/moToolboxWidgets.h"
#include "windows/results/CrawlWindowLink.h"
#include "app/AsEvent.h"
#include "windows/export/core/ExportFormats.h"

// The pop-ups must be filled before Interface_RestoreState, which finds the saved encoding and
// delimiter by searching the rows for their tags; in empty pop-ups it would find nothing.
// ParentWindow set here is a first value: exportSteps in ListExport.cpp replaces it with its own
// window before showing the dialog.
void Dlg_Export::Event_Opening()
{
    moToolbox::Interface_SetButtonHeight(PB_Ok());
    moToolbox::Interface_SetButtonHeight(PB_Cancel());
    ParentWindow = ferrovane::crawlwindow::parentWindow();
    Interface_LoadEncodings();
    Interface_LoadFieldDelimiters();
    Interface_RestoreState();
}

// m_shown limits the evaluation to the first show; later changes reach OK through the
// value-changed handlers.
void Dlg_Export::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // OK must not offer an export of nothing (no field chosen, or a chosen list without rows):
    // it is evaluated as the dialog opens, over the crawl window it was opened for.
    if (!m_shown)
        ferrovane::asEvent([this] { Interface_EnableExportButton(); });
    m_shown = true;
}

void Dlg_Export::Interface_RestoreState()
{
    Main& app = App();
    // The restored values raise no value-changed handlers; OK is evaluated once the dialog shows.
    const QSignalBlocker b1(RB_Valid()), b2(RB_Bad()), b3(RB_Dup()), b4(CK_Email()), b5(CK_URL()),
        b6(CK_Title());

    // A stored 0, which Cancel leaves behind, matches no case, so the radio buttons then stay as
    // they were built.
    switch (app.Prefs_ExportResults) {
    case 1:
        RB_Valid()->setChecked(true);
        break;
    case 2:
        RB_Bad()->setChecked(true);
        break;
    case 3:
        RB_Dup()->setChecked(true);
        break;
    default:
        break;
    }

    // The fields are stored by position as address, page URL and title: "1;0;1" checks CK_Email
    // and CK_Title and clears CK_URL. A text other than "1" counts as off.
    const auto flag = [&](int n) {
        return ferrovane::text::nthField(app.Prefs_ExportFields, u";", n) == QLatin1String("1");
    };
    CK_Email()->setChecked(flag(1));
    CK_URL()->setChecked(flag(2));
    CK_Title()->setChecked(flag(3));

    CK_ColumnHeaders()->setChecked(app.Exportation_Headers);
    CK_EncloseEmailInAngleBrackets()->setChecked(app.Exportation_EncloseEmail);

    // Searches by tag because tags differ from row positions: tag 50, ISO-8859-15, sits at
    // position 14. A tag that no row carries leaves the current row selected, which is the first
    // one after loading.
    const auto selectTag = [](QComboBox* popup, qint64 tag) {
        for (int i = 0; i < popup->count(); ++i) {
            if (popup->itemData(i).toLongLong() == tag) {
                popup->setCurrentIndex(i);
                return;
            }
        }
    };
    selectTag(Popup_Encoding(), app.Exportation_SelectedEncoding);
    selectTag(Popup_FieldDelimiter(), app.Exportation_SelectedDelimiter);
}

// Recomputes the state from the controls on each call, so the handlers can call it in any order
// and as often as they like. OK needs at least one checked field and a checked list with rows:
// with CK_URL and RB_Bad checked and list 2 empty, it stays off even if list 1 has rows.
void Dlg_Export::Interface_EnableExportButton()
{
    if (!CK_Email()->isChecked() && !CK_URL()->isChecked() && !CK_Title()->isChecked()) {
        PB_Ok()->setEnabled(false);
        return;
    }
    using ferrovane::crawlwindow::resultRowCount;
    const QWidget* window = ParentWindow.data();
    const bool rows = (RB_Valid()->isChecked() && resultRowCount(window, 1) > 0)
                      || (RB_Bad()->isChecked() && resultRowCount(window, 2) > 0)
                      || (RB_Dup()->isChecked() && resultRowCount(window, 3) > 0);
    PB_Ok()->setEnabled(rows);
}

void Dlg_Export::RB_Dup_ValueChanged()
{
    Interface_EnableExportButton();
}

void Dlg_Export::RB_Bad_ValueChanged()
{
    Interface_EnableExportButton();
}

void Dlg_Export::RB_Valid_ValueChanged()
{
    Interface_EnableExportButton();
}

void Dlg_Export::CK_Email_ValueChanged()
{
    Interface_EnableExportButton();
}

void Dlg_Export::CK_URL_ValueChanged()
{
    Interface_EnableExportButton();
}

void Dlg_Export::CK_Title_ValueChanged()
{
    Interface_EnableExportButton();
}

// Copies the choices into the application object first and saves last, because Interface_SaveState
// also writes the preferences out through Prefs_Save.
void Dlg_Export::PB_Ok_Pressed()
{
    Main& app = App();
    if (RB_Valid()->isChecked())
        app.Prefs_ExportResults = 1;
    else if (RB_Bad()->isChecked())
        app.Prefs_ExportResults = 2;
    else if (RB_Dup()->isChecked())
        app.Prefs_ExportResults = 3;

    const auto flag = [](const QCheckBox* c) {
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // Builds the text that Interface_RestoreState and ExportOptions::fromMain read back by
    // position, so the order of the three flags must stay the same in all three places.
    app.Prefs_ExportFields = flag(CK_Email()) + u';' + flag(CK_URL()) + u';' + flag(CK_Title());

    app.Exportation_Encoding = moToolbox::Internet_CharsetToEncoding(
        ferrovane::exporting::charsetNameOf(Popup_Encoding()->currentText()));
    app.Exportation_Headers = CK_ColumnHeaders()->isChecked();
    app.Exportation_EncloseEmail = CK_EncloseEmailInAngleBrackets()->isChecked();
    if (app.Exportation_Encoding.isNil())
        app.Exportation_Encoding = ferrovane::TextEncoding(QStringLiteral("UTF-8"));

    // A position without a delimiter gives a null text, and the delimiter set earlier then stays
    // in force.
    if (const QString d = ferrovane::exporting::delimiterAt(Popup_FieldDelimiter()->currentIndex());
        !d.isNull())
        app.Prefs_ExportDelimiter = d;

    Interface_SaveState();
    m_ended = true;
    accept();
}

// The 0 tells exportSteps that there is nothing to export. The base class reject is called by its
// full name, since the override would lead back here.
void Dlg_Export::PB_Cancel_Pressed()
{
    App().Prefs_ExportResults = 0;
    m_ended = true;
    QDialog::reject();
}

// Until OK or Cancel has set m_ended, a close request is routed through PB_Cancel_Pressed, so that
// the list choice becomes 0 on this path too.
void Dlg_Export::reject()
{
    if (m_ended) {
        QDialog::reject();
        return;
    }
    ferrovane::asEvent([this] { PB_Cancel_Pressed(); });
}

// Stores the tags of the selected rows instead of their positions, so a stored choice still finds
// its row after rows are moved or inserted.
void Dlg_Export::Interface_SaveState()
{
    Main& app = App();
    app.Exportation_SelectedEncoding = Popup_Encoding()->currentData().toLongLong();
    app.Exportation_SelectedDelimiter = Popup_FieldDelimiter()->currentData().toLongLong();
    app.Prefs_Save();
}
