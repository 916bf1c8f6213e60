// The export dialog: which result list of a crawl window to export, which fields, the field
// delimiter, the text encoding, a header line and angle brackets. It writes no file: OK hands the
// choices to the application object and saves the settings; Cancel sets the list choice to 0.
// Defined in files by topic: the form here, the choices in Dlg_Export_Options.cpp, the pop-ups
// in Dlg_Export_Popups.cpp.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "platform/widgets/Canvas.h"

class Dlg_Export : public QDialog {
    Q_OBJECT
public:
    explicit Dlg_Export(QWidget* parent = nullptr);
    ~Dlg_Export() override;

    // The crawl window whose result lists decide whether OK is enabled; found by their names.
    QPointer<QWidget> ParentWindow;

    void Layout();
    void CreateControls();
    void _CreateControls0();

    QLabel* StaticText11() const;
    ferrovane::Canvas* Canvas1() const;
    QRadioButton* RB_Dup() const;
    QLabel* StaticText41() const;
    ferrovane::Canvas* Canvas2() const;
    QRadioButton* RB_Bad() const;
    QLabel* StaticText21() const;
    ferrovane::Canvas* Canvas3() const;
    QRadioButton* RB_Valid() const;
    QPushButton* PB_Ok() const;
    QPushButton* PB_Cancel() const;
    QLabel* Label1() const;
    QFrame* Separator1() const;
    QLabel* Label2() const;
    QFrame* Separator2() const;
    QCheckBox* CK_Email() const;
    QCheckBox* CK_URL() const;
    QCheckBox* CK_Title() const;
    QComboBox* Popup_FieldDelimiter() const;
    QLabel* StaticText1() const;
    QLabel* Label3() const;
    QCheckBox* CK_ColumnHeaders() const;
    QCheckBox* CK_EncloseEmailInAngleBrackets() const;
    QComboBox* Popup_Encoding() const;
    QLabel* StaticText19() const;
    QFrame* Separator3() const;

    void Canvas1_Paint(QPainter& g);
    void Canvas1_Opening();
    void RB_Dup_ValueChanged();
    void Canvas2_Paint(QPainter& g);
    void Canvas2_Opening();
    void RB_Bad_ValueChanged();
    void Canvas3_Paint(QPainter& g);
    void Canvas3_Opening();
    void RB_Valid_ValueChanged();
    void PB_Ok_Pressed();
    void PB_Cancel_Pressed();
    void CK_Email_ValueChanged();
    void CK_URL_ValueChanged();
    void CK_Title_ValueChanged();
    void Popup_FieldDelimiter_SelectionChanged();
    void StaticText1_Opening();
    void CK_ColumnHeaders_ValueChanged();
    void Popup_Encoding_MouseEnter();
    void Popup_Encoding_SelectionChanged();
    void StaticText19_Opening();

    void Event_Opening();
    void Interface_LoadFieldDelimiters();
    void Interface_SaveState();
    void Interface_RestoreState();
    void Interface_EnableExportButton();

    void Interface_LoadEncodings();

public slots:
    // Escape and a close by the window manager end the dialog as Cancel does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    template <class T>
    T* control(const char* name) const;
    // Widens a pop-up's label to its measured text and starts the pop-up right after it.
    void fitLabel(QLabel* label, QComboBox* popup);

    bool m_ended = false;
    bool m_shown = false;
};

// The open export dialog, or a new one (built and opened, not shown) when none is open.
Dlg_Export* Dlg_Export();
