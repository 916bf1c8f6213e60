// The site-authentication sheet: the user account ID and password that a crawl answers when a web
// server asks for authentication. It edits Main's Prefs_UserID and Prefs_Password, which live in
// memory for the run only. One sheet at a time.
#pragma once

#include <functional>

#include <QDialog>
#include <QPointer>

#include "app/Menu.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Dlg_AuthSettings : public QDialog, public MenuClient {
    Q_OBJECT
public:
    // The open sheet, or a new one over parent, filled from Main and laid out.
    static Dlg_AuthSettings* instance(QWidget* parent = nullptr);
    // Shows the sheet modal to parent and returns at once; finished runs once it has closed,
    // after OK has stored the fields into Main or Cancel has stored nothing.
    static Dlg_AuthSettings* showSheet(QWidget* parent, std::function<void()> finished = {});
    ~Dlg_AuthSettings() override;

    QPushButton* Push_OK() const { return m_ok; }
    QPushButton* Push_Cancel() const { return m_cancel; }
    QLineEdit* ED_UserID() const { return m_userID; }
    QLineEdit* ED_Password() const { return m_password; }
    QLabel* ST_Name() const { return m_name; }
    QLabel* ST_Password() const { return m_passwordLabel; }

    void Push_OK_Pressed();
    void Push_Cancel_Pressed();
    void ED_UserID_TextChanged();
    void ED_Password_TextChanged();
    void AddMenuHandlers();
    void Event_Opening();
    void Event_MenuBarSelected() override;
    bool _EditSelectAllMenu_Action();
    bool menuAction(const QString& name) override;

    // Closes the sheet and ends the instance.
    void Close();

public slots:
    // Escape: the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit Dlg_AuthSettings(QWidget* parent);
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLineEdit* m_userID = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_passwordLabel = nullptr;
    std::function<void()> m_finished;
    bool m_closed = false;

    static inline QPointer<Dlg_AuthSettings> s_instance;
};
