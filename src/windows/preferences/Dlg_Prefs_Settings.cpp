// The settings in and out of the preferences window: the opening loads every control from Main,
// OK stores them back and saves, Cancel restores the file-type map, Factory Settings puts the
// controls back to their factory values.
#include "windows/preferences/Dlg_Prefs.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "app/Main.h"
#include "base/TextUtils.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "text/widgets/moToolboxWidgets.h"

namespace {

// The request period of each bandwidth slider position 0, 10, ..., 100.
constexpr qint64 kBandwidthPeriods[] = {60000, 30000, 20000, 15000, 10000, 5000, 2500, 1500, 1000, 500, 250};
// The time-out of each row of the time-out pop-up.
constexpr qint64 kTimeOuts[] = {10, 15, 20, 25, 30, 45, 60};

// Gives the position of the first entry equal to value, or -1; callers test for -1 before using it
// as a row or slider step.
int indexOf(const qint64* table, int size, qint64 value)
{
    for (int i = 0; i < size; ++i)
        if (table[i] == value)
            return i;
    return -1;
}

// A stored row that the pop-up does not show leaves its row as it is.
void selectRow(QComboBox* popup, qint64 row)
{
    // A pop-up with no row chosen is stored as -1, so both ends are tested, and before the cast to
    // int could cut a large number.
    if (row >= 0 && row < popup->count())
        popup->setCurrentIndex(int(row));
}

qint64 onOff(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

qint64 numberOf(const QString& text)
{
    return ferrovane::text::leadingInteger(text);
}

} // namespace

// Fills the window before it is shown, with isOpening true until show() returns. Back_up is copied
// before LoadMap and before the user can press anything, so it holds the map as it was at opening.
void Dlg_Prefs::Event_Opening()
{
    Main& app = App();
    isOpening = true;
    moToolbox::Interface_SetButtonHeight(Push_Ok());
    moToolbox::Interface_SetButtonHeight(Push_Cancel());
    moToolbox::Interface_SetButtonHeight(Push_FactorSettings());

    const int rows = app.etx_map.lastRow();
    Back_up.redim(rows, 9);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= 9; ++j)
            Back_up.at(i, j) = app.etx_map.at(i, j);

    LoadMap();
    ED_DownloadFolderPath()->setText(app.Prefs_Download_Path);
    LoadSkipRules();
    LoadSettings();
    show();
    isOpening = false;
}

// The reverse of StoreSettings, except for the download folder, which Event_Opening loads. Where a
// stored value matches no row, step or radio button, the control keeps the state it had.
void Dlg_Prefs::LoadSettings()
{
    const Main& app = App();
    // StoreSettings writes 500 for a ticked CK_DephLevel and the slider's value otherwise, so 500
    // comes back as the tick and the slider is left where it is.
    if (app.Prefs_DephLevel == 500) {
        CK_DephLevel()->setChecked(true);
    } else {
        CK_DephLevel()->setChecked(false);
        // A depth the slider cannot show (a hand-edited file) shows as the nearest it can.
        QSlider* slider = Slider_Depth();
        // Clamping in qint64 before the cast sends a huge stored number to the slider's maximum
        // instead of letting it wrap.
        slider->setValue(int(std::clamp<qint64>(app.Prefs_DephLevel, slider->minimum(), slider->maximum())));
    }
    switch (app.Prefs_External_Links) {
    case 0:
        Radio_NoExternal()->setChecked(true);
        break;
    case 1:
        Radio_ExternalNoProcess()->setChecked(true);
        break;
    case 2:
        Radio_ExternalProcess()->setChecked(true);
        break;
    default:
        break;
    }
    // This field and the next take any non-zero number as a tick, while the boxes further down
    // want exactly 1: a stored 2 ticks CK_Relink but not CK_UseProxy.
    CK_Relink()->setChecked(app.Prefs_Relink != 0);
    CK_DeeperOnly()->setChecked(app.Prefs_OnlyDeeperURLs != 0);
    // Turns the period back into a slider position: 15000 is entry 3 of the table, so the slider
    // goes to 30.
    if (const int step = indexOf(kBandwidthPeriods, int(std::size(kBandwidthPeriods)), app.Prefs_Bandwidth);
        step >= 0)
        Slider_Bandwidth()->setValue(step * 10);
    // The row is found by its text because StoreSettings reads the number from the text, not from
    // the index. ResetToFactory, however, picks the row by index.
    if (const int row = Popup_Connections()->findText(QString::number(app.Prefs_Connections)); row >= 0)
        Popup_Connections()->setCurrentIndex(row);
    if (const int row = indexOf(kTimeOuts, int(std::size(kTimeOuts)), app.Prefs_TimeOut); row >= 0)
        PopupTimeOut()->setCurrentIndex(row);
    CK_UseProxy()->setChecked(app.Prefs_UseProxy == 1);
    ED_ProxyUrl()->setText(app.Prefs_ProxyServer);
    ED_ProxyPort()->setText(QString::number(app.Prefs_ProxyPort));
    ED_ProxyUserID()->setText(app.Prefs_ProxyUserID);
    ED_ProxyPassword()->setText(app.Prefs_ProxyPassword);
    ED_UserAgent()->setEditText(app.Prefs_UserAgent);
    CK_Size1()->setChecked(app.Prefs_FileSize1 == 1);
    selectRow(Popup_Size1(), app.Prefs_FileSize1Rule);
    ED_Size1()->setText(QString::number(app.Prefs_FileSize1Size));
    selectRow(Popup_SizeUnit1(), app.Prefs_FileSize1Unit);
    CK_Size2()->setChecked(app.Prefs_FileSize2 == 1);
    selectRow(Popup_Size2(), app.Prefs_FileSize2Rule);
    ED_Size2()->setText(QString::number(app.Prefs_FileSize2Size));
    selectRow(Popup_SizeUnit2(), app.Prefs_FileSize2Unit);
    CK_RebuildHierarchy()->setChecked(app.Prefs_RebuildHierarchy == 1);
    selectRow(Popup_FileHandling(), app.Prefs_FileHandling);
    CK_LogTransactions()->setChecked(app.Prefs_LogTransactions == 1);
    CK_LogURLs()->setChecked(app.Prefs_LogURLs == 1);
    CK_LogCookies()->setChecked(app.Prefs_LogCookies == 1);
    CK_LogEmails()->setChecked(app.Prefs_LogEmails == 1);
    CK_LogAllContents()->setChecked(app.Prefs_LogAllContents == 1);
    CK_LogDebugInfo()->setChecked(app.Prefs_LogDebugInfo == 1);
    CK_CheckUpdatesAtLaunch()->setChecked(app.Prefs_CheckForUpdatesAtLaunch == 1);
}

void Dlg_Prefs::Push_Ok_Pressed()
{
    // Nothing is stored while a field is refused: the window stays open with the user's edits.
    if (!CheckProxyFields())
        return;
    Main& app = App();
    for (int i = 1; i <= etx_map.lastRow(); ++i)
        for (int j = 1; j <= 9; ++j)
            app.etx_map.at(i, j) = etx_map.at(i, j);
    StoreSkipRules();
    StoreSettings();
    app.Prefs_Save();
    Close();
}

// Returns true when OK may go on. With the proxy switched off nothing is tested. Otherwise the
// server comes before the port, and one press reports only the first field that fails.
bool Dlg_Prefs::CheckProxyFields()
{
    if (!CK_UseProxy()->isChecked())
        return true;
    // Read through numberOf, as in StoreSettings, so the number tested is the number stored. 0 and
    // 65536 are refused; 1 and 65535 pass.
    const qint64 port = numberOf(ED_ProxyPort()->text());
    QLineEdit* refused = nullptr;
    QString message;
    if (std::any_of(ED_ProxyUrl()->text().cbegin(), ED_ProxyUrl()->text().cend(),
                    [](QChar c) { return c.isSpace(); })) {
        refused = ED_ProxyUrl();
        message = GenericErrors::kError_ProxyServerBlanks();
    } else if (port < 1 || port > 65535) {
        refused = ED_ProxyPort();
        message = GenericErrors::kError_ProxyPortInvalid();
    } else {
        return true;
    }
    moToolbox::Interface_ShowAlert(2, GenericStrings::kError(), message, QString(),
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false, this,
                                   true);
    // The button is triggered before the focus moves, as Qt gives keyboard focus only to a visible
    // widget. refused is never null here, because the branch that leaves it unset has returned;
    // selectAll lets the next key replace the text.
    Toolbar_Prefs1()->NetworkButton->trigger();
    refused->setFocus();
    refused->selectAll();
    return false;
}

// Copies the controls into Main but leaves the saving to Push_Ok_Pressed. Main keeps its old value
// when no radio button is chosen, the slider stands between steps or the time-out has no valid
// row.
void Dlg_Prefs::StoreSettings()
{
    Main& app = App();
    app.Prefs_DephLevel = CK_DephLevel()->isChecked() ? 500 : Slider_Depth()->value();
    app.Prefs_Download_Path = ED_DownloadFolderPath()->text();
    if (Radio_NoExternal()->isChecked())
        app.Prefs_External_Links = 0;
    else if (Radio_ExternalNoProcess()->isChecked())
        app.Prefs_External_Links = 1;
    else if (Radio_ExternalProcess()->isChecked())
        app.Prefs_External_Links = 2;
    app.Prefs_Relink = onOff(CK_Relink());
    app.Prefs_OnlyDeeperURLs = onOff(CK_DeeperOnly());
    // Only whole steps have a period: position 70 gives entry 7, which is 1500, while 75 leaves
    // Prefs_Bandwidth unchanged. The range test keeps the index within the table.
    if (const int position = Slider_Bandwidth()->value();
        position % 10 == 0 && position >= 0 && position <= 100)
        app.Prefs_Bandwidth = kBandwidthPeriods[position / 10];
    app.Prefs_Connections = numberOf(Popup_Connections()->currentText());
    if (const int row = PopupTimeOut()->currentIndex(); row >= 0 && row < int(std::size(kTimeOuts)))
        app.Prefs_TimeOut = kTimeOuts[row];
    app.Prefs_UseProxy = onOff(CK_UseProxy());
    app.Prefs_ProxyServer = ED_ProxyUrl()->text();
    app.Prefs_ProxyPort = numberOf(ED_ProxyPort()->text());
    // User ID and password lose blanks at both ends, so neither can begin or end with one; the
    // server is stored as typed.
    app.Prefs_ProxyUserID = ED_ProxyUserID()->text().trimmed();
    app.Prefs_ProxyPassword = ED_ProxyPassword()->text().trimmed();
    app.Prefs_UserAgent = ED_UserAgent()->currentText();
    app.Prefs_FileSize1 = onOff(CK_Size1());
    app.Prefs_FileSize1Rule = Popup_Size1()->currentIndex();
    app.Prefs_FileSize1Size = numberOf(ED_Size1()->text());
    app.Prefs_FileSize1Unit = Popup_SizeUnit1()->currentIndex();
    app.Prefs_FileSize2 = onOff(CK_Size2());
    app.Prefs_FileSize2Rule = Popup_Size2()->currentIndex();
    app.Prefs_FileSize2Size = numberOf(ED_Size2()->text());
    app.Prefs_FileSize2Unit = Popup_SizeUnit2()->currentIndex();
    app.Prefs_RebuildHierarchy = onOff(CK_RebuildHierarchy());
    app.Prefs_FileHandling = Popup_FileHandling()->currentIndex();
    app.Prefs_LogTransactions = onOff(CK_LogTransactions());
    app.Prefs_LogURLs = onOff(CK_LogURLs());
    app.Prefs_LogCookies = onOff(CK_LogCookies());
    app.Prefs_LogEmails = onOff(CK_LogEmails());
    app.Prefs_LogAllContents = onOff(CK_LogAllContents());
    app.Prefs_LogDebugInfo = onOff(CK_LogDebugInfo());
    app.Prefs_CheckForUpdatesAtLaunch = onOff(CK_CheckUpdatesAtLaunch());
}

// Only the map is put back, since the other controls reach Main on OK. The map is resized first
// because its row count may have changed since Back_up was taken.
void Dlg_Prefs::Push_Cancel_Pressed()
{
    Main& app = App();
    const int rows = Back_up.lastRow();
    app.etx_map.redim(rows, 9);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= 9; ++j)
            app.etx_map.at(i, j) = Back_up.at(i, j);
    Close();
}

// ResetToFactory changes controls only, so its values wait for OK. Map_Init is called on Main at
// once, which is why Cancel needs Back_up; LoadMap must follow it to pick up the result.
void Dlg_Prefs::Push_FactorSettings_Pressed()
{
    ResetToFactory();
    App().Map_Init();
    LoadMap();
}

// The depth slider, the proxy's server, port, user ID and password, and the skip rules keep what
// they show.
void Dlg_Prefs::ResetToFactory()
{
    CK_DephLevel()->setChecked(true);
    Radio_NoExternal()->setChecked(true);
    CK_Relink()->setChecked(false);
    CK_DeeperOnly()->setChecked(false);
    // Position 100 is entry 10 of kBandwidthPeriods, a period of 250; time-out row 0 below is 10.
    // Reordering a table or a pop-up therefore changes the factory values.
    Slider_Bandwidth()->setValue(100);
    Popup_Connections()->setCurrentIndex(5);
    PopupTimeOut()->setCurrentIndex(0);
    CK_UseProxy()->setChecked(false);
    ED_UserAgent()->setEditText(userAgentPresets().at(0));
    CK_Size1()->setChecked(false);
    Popup_Size1()->setCurrentIndex(3);
    ED_Size1()->setText(QStringLiteral("200"));
    Popup_SizeUnit1()->setCurrentIndex(1);
    CK_Size2()->setChecked(false);
    Popup_Size2()->setCurrentIndex(1);
    ED_Size2()->setText(QStringLiteral("1"));
    Popup_SizeUnit2()->setCurrentIndex(2);
    CK_RebuildHierarchy()->setChecked(true);
    Popup_FileHandling()->setCurrentIndex(0);
    CK_LogTransactions()->setChecked(true);
    CK_LogURLs()->setChecked(false);
    CK_LogCookies()->setChecked(false);
    CK_LogEmails()->setChecked(true);
    CK_LogAllContents()->setChecked(false);
    CK_LogDebugInfo()->setChecked(false);
    CK_CheckUpdatesAtLaunch()->setChecked(true);
    ED_DownloadFolderPath()->setText(QDir::toNativeSeparators(ferrovane::defaultDownloadPath()));
}
