// The preferences window: one instance at a time, built anew for every showing. It loads its
// controls from the settings of Main when it opens, keeps the user's edits in its controls and in
// a working copy of the file-type map, and writes them back and saves on OK.
//
// Defined in files by topic: the frame, toolbar and menus here; the controls in _Form; loading,
// OK, Cancel and Factory Settings in _Settings; the skip-rule editor in _Skip; the file-type list
// and its selector in _FileTypes; the behaviour of the other controls in _Controls.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

#include "app/Menu.h"
#include "base/Table2D.h"
#include "windows/preferences/ListBox.h"
#include "windows/preferences/Toolbar_Prefs.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QToolButton;

class Dlg_Prefs : public QDialog, public MenuClient {
    Q_OBJECT
public:
    // The open window, or a new one, loaded and visible, when none is open.
    static Dlg_Prefs* instance();
    // The open window, or null; never builds one.
    static Dlg_Prefs* openInstance();
    ~Dlg_Prefs() override;

    // Brings the window to the front over the crawl window front (the crawl window's Preferences
    // item and menu command), which becomes its transient parent: the window manager keeps it
    // above that window and gives that window the focus back when it closes, and with it the menus.
    void showPrefs(QWidget* front = nullptr);
    // Closes the window and ends the instance; the next instance() builds a new one.
    void Close();

    // The window's own properties.
    ferrovane::StringTable etx_map{0, 0};
    ferrovane::StringTable Back_up{0, 0};
    bool isOpening = true;

    // The content area: every position of the window's controls is taken in it.
    QWidget* content() const { return m_content; }
    // Whether the class handles a window event of that name.
    static bool IsEventImplemented(const QString& eventName);

    // Controls, by name.
    QStackedWidget* TabPanel1() const;
    ferrovane::prefs::ListBox* LB_Map() const;
    QSlider* Slider_Depth() const;
    QCheckBox* CK_DephLevel() const;
    QLabel* ST_DephValue() const;
    QRadioButton* Radio_NoExternal() const;
    QRadioButton* Radio_ExternalNoProcess() const;
    QRadioButton* Radio_ExternalProcess() const;
    QSlider* Slider_Bandwidth() const;
    QLabel* StaticText4() const;
    QLabel* StaticText5() const;
    QLabel* StaticText6() const;
    QLabel* StaticText8() const;
    QLabel* StaticText9() const;
    QFrame* Separator1() const;
    QFrame* Separator2() const;
    QFrame* Separator3() const;
    QFrame* Separator4() const;
    QFrame* Separator5() const;
    QCheckBox* CK_DeeperOnly() const;
    QLabel* StaticText11() const;
    QComboBox* Popup_Connections() const;
    QLabel* StaticText14() const;
    QLabel* StaticText15() const;
    QComboBox* PopupTimeOut() const;
    QCheckBox* CK_UseProxy() const;
    QLineEdit* ED_ProxyUrl() const;
    QLabel* ST_ProxyPort() const;
    QLineEdit* ED_ProxyPort() const;
    QLabel* ST_ProxyUserID() const;
    QLineEdit* ED_ProxyUserID() const;
    QLabel* ST_ProxyPassword() const;
    QLineEdit* ED_ProxyPassword() const;
    ferrovane::prefs::ListBox* LB_SkipList() const;
    QLineEdit* ED_SkipURL() const;
    QLabel* StaticText17() const;
    QComboBox* Popup_SkipCondition() const;
    QPushButton* Push_SkipAdd() const;
    QPushButton* Push_SkipEdit() const;
    QPushButton* Push_SkipRemove() const;
    QLabel* StaticText20() const;
    QFrame* Separator6() const;
    QLabel* StaticText21() const;
    QFrame* Separator7() const;
    QLabel* StaticText27() const;
    QFrame* Separator13() const;
    QLabel* StaticText28() const;
    QFrame* Separator14() const;
    QLabel* StaticText29() const;
    QFrame* Separator15() const;
    QLabel* StaticText30() const;
    QFrame* Separator16() const;
    QComboBox* ED_UserAgent() const;
    QCheckBox* CK_LogDebugInfo() const;
    QCheckBox* CK_LogAllContents() const;
    QCheckBox* CK_LogEmails() const;
    QCheckBox* CK_LogCookies() const;
    QCheckBox* CK_LogURLs() const;
    QCheckBox* CK_LogTransactions() const;
    QFrame* Separator11() const;
    QLabel* StaticText25() const;
    QCheckBox* CK_CheckUpdatesAtLaunch() const;
    QFrame* Separator17() const;
    QLabel* StaticText31() const;
    QPushButton* Push_Cancel() const;
    QPushButton* Push_Ok() const;
    QPushButton* Push_FactorSettings() const;
    Toolbar_Prefs* Toolbar_Prefs1() const;
    QFrame* ToolbarSeparator() const;
    QToolButton* BevelButton1() const;
    QLabel* StaticText13() const;
    QCheckBox* CK_Relink() const;
    QFrame* Separator8() const;
    QLabel* StaticText22() const;
    QComboBox* Popup_SizeUnit2() const;
    QComboBox* Popup_SizeUnit1() const;
    QPushButton* PB_DownloadFolder() const;
    QLineEdit* ED_Size2() const;
    QLineEdit* ED_Size1() const;
    QComboBox* Popup_FileHandling() const;
    QComboBox* Popup_Size2() const;
    QComboBox* Popup_Size1() const;
    QCheckBox* CK_Size2() const;
    QLabel* StaticText18() const;
    QLineEdit* ED_DownloadFolderPath() const;
    QLabel* StaticText26() const;
    QFrame* Separator12() const;
    QCheckBox* CK_RebuildHierarchy() const;
    QLabel* StaticText24() const;
    QFrame* Separator10() const;
    QCheckBox* CK_Size1() const;
    QFrame* Separator9() const;
    QLabel* StaticText23() const;

    // The control registered under name, or null.
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    // Every control's name, in creation order.
    QStringList controlNames() const { return m_order; }

    // Toolbar (page switching).
    void Toolbar_Prefs1_Pressed(QAction* item);
    void Toolbar_Prefs1_Opening();

    // The three buttons under the pages.
    void Push_FactorSettings_Opening();
    void Push_Ok_Pressed();
    void Push_Cancel_Pressed();
    void Push_FactorSettings_Pressed();

    // Skip-rule editor.
    void LB_SkipList_Opening();
    bool LB_SkipList_PaintCellBackground(QPainter& g, const QRect& cell, int row, int column);
    bool LB_SkipList_PaintCellText(ferrovane::prefs::CellTextStyle& g, int row, int column);
    void LB_SkipList_SelectionChanged();
    void ED_SkipURL_TextChanged();
    void Push_SkipAdd_Pressed();
    void Push_SkipEdit_Pressed();
    void Push_SkipRemove_Pressed();

    // File-type list.
    void LB_Map_Opening();
    bool LB_Map_PaintCellBackground(QPainter& g, const QRect& cell, int row, int column);
    bool LB_Map_PaintCellText(ferrovane::prefs::CellTextStyle& g, int row, int column);
    void LB_Map_CellAction(int row, int column);
    void LB_Map_RowExpanded(int row);

    // Depth, bandwidth, connection, proxy and user-agent controls.
    void CK_DephLevel_Opening();
    void ST_DephValue_Opening();
    void CK_DephLevel_ValueChanged();
    void Slider_Depth_ValueChanged();
    void Slider_Bandwidth_ValueChanged();
    void StaticText11_Opening();
    void CK_UseProxy_Opening();
    void CK_UseProxy_ValueChanged();
    void ED_ProxyUrl_TextChanged();
    void ED_UserAgent_Opening();
    void ED_UserAgent_SelectionChanged(int item);
    bool ED_UserAgent_MouseDown(qint64 x, qint64 y);

    // Download controls.
    void BevelButton1_Opening();
    void BevelButton1_Pressed();
    bool BevelButton1_MouseDown(qint64 x, qint64 y);
    void StaticText13_Opening();
    void PB_DownloadFolder_Pressed();
    void CK_Size1_Opening();
    void CK_Size2_Opening();
    void StaticText18_Opening();
    void CK_Size1_ValueChanged();
    void CK_Size2_ValueChanged();
    void CK_RebuildHierarchy_ValueChanged();

    // Window events and the menu.
    void AddMenuHandlers();
    void Event_Opening();
    void Event_MenuBarSelected() override;
    bool _EditSelectAllMenu_Action();
    bool menuAction(const QString& name) override;

    // The working copy of the file-type map and its list; the download-class selector.
    void LoadMap();
    void Interface_CM_Selector();

    // The user-agent presets, in list order.
    static const QStringList& userAgentPresets();

public slots:
    // Escape: the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dlg_Prefs();
    void Layout();
    void CreateControls();
    void AttachHandlers();
    void RunOpeningHandlers();
    void OrderTabs();

    template <class T>
    T* make(const char* name, QWidget* container, int left, int top, int width, int height, int tab);
    template <class T>
    T* typed(const char* name) const;

    // Loading, storing and resetting the controls that carry a setting.
    void LoadSettings();
    void StoreSettings();
    // While the proxy is on, its port and server must be usable: the first field that is not is
    // told in an alert and given the focus; false then.
    bool CheckProxyFields();
    void ResetToFactory();
    void LoadSkipRules();
    void StoreSkipRules();
    // The skip list's row for a rule: caption in column 0 (bold, check box), pattern, code.
    void fillSkipRow(QTreeWidgetItem* row, const QString& code, const QString& pattern);
    void setSkipPattern(const QString& text);
    // Shows the page step items after (or before, when negative) the shown one, in toolbar order,
    // as a press on its toolbar item does.
    void showNeighbourPage(int step);
    // The rows of the file-type list refreshed from the working copy after the selector.
    void RefreshMapChecks();

    QWidget* m_content = nullptr;
    QWidget* m_outside = nullptr;
    QList<QWidget*> m_pages;
    QHash<QString, QWidget*> m_controls;
    QHash<QWidget*, int> m_tabIndex;
    QStringList m_order;
    // Set once Close has run: the instance has ended.
    bool m_closed = false;
    // The crawl window the preferences were opened over.
    QPointer<QWidget> m_front;
    // Set while the program itself changes the file-type list's check boxes.
    bool m_fillingMap = false;

    static inline QPointer<Dlg_Prefs> s_instance;
};
