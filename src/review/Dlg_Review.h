// The review window: the user rates the program with one to five stars, writes a titled review,
// gives a name and an e-mail address or scores anonymously, and sends it to the maker's rating
// service. Its members are defined by topic: the form here, the stars in Dlg_Review_Stars.cpp,
// the opening, rating summary and counter in Dlg_Review_Opening.cpp, the two buttons in
// Dlg_Review_Submit.cpp.
#pragma once

#include <memory>

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class VedudizaHTMLLabel;

namespace ferrovane {
class Canvas;
}
namespace ferrovane::platform {
class HttpClient;
}

class Dlg_Review : public QDialog {
    Q_OBJECT
public:
    Dlg_Review();
    ~Dlg_Review() override;

    // The review window that is open, or a new one when none is.
    static Dlg_Review* instance();

    // The chosen number of stars, 0 while none is chosen; the star under the pointer while none is.
    qint64 Status_FinalRating = 0;
    qint64 Status_PreSelected_Rating = 0;

    ferrovane::Canvas* Canvas1 = nullptr;
    ferrovane::Canvas* CV_Star_1 = nullptr;
    ferrovane::Canvas* CV_Star_2 = nullptr;
    ferrovane::Canvas* CV_Star_3 = nullptr;
    ferrovane::Canvas* CV_Star_4 = nullptr;
    ferrovane::Canvas* CV_Star_5 = nullptr;
    QLineEdit* ED_Title = nullptr;
    QPlainTextEdit* ED_Review = nullptr;
    QPushButton* PB_Cancel = nullptr;
    QPushButton* PB_Submit = nullptr;
    QCheckBox* CK_Anonymous = nullptr;
    QLineEdit* ED_Name = nullptr;
    QLineEdit* ED_Email = nullptr;
    ferrovane::platform::HttpClient* GetUserData = nullptr;
    VedudizaHTMLLabel* GL_CharCount = nullptr;
    ferrovane::platform::HttpClient* GetRatingData = nullptr;
    QLabel* ST_Rating = nullptr;
    QLabel* ST_RatingCount = nullptr;

    // The handlers, in the order of the class.
    void Canvas1_Paint(QPainter& g);
    void CV_Star_Paint(qint64 n, QPainter& g);
    void CV_Star_MouseEnter(qint64 n);
    bool CV_Star_MouseDown(qint64 n);
    void ED_Review_TextChanged();
    void PB_Cancel_Pressed();
    void PB_Submit_Pressed();
    void CK_Anonymous_ValueChanged();
    void GetUserData_ContentReceived(const QString& url, qint64 httpStatus, const QByteArray& content);
    void GetRatingData_ContentReceived(const QString& url, qint64 httpStatus, const QByteArray& content);
    void Event_Opening();
    static QString GetBoundary();
    void EnableSubmitButton();

    // How long Submit waits for the rating service's answer.
    int submitTimeoutMs = 10000;

    // The multipart/form-data body of fields (name, value) framed by boundary, UTF-8.
    static QByteArray formBody(const QString& boundary, const QList<std::pair<QString, QString>>& fields);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    ferrovane::Canvas* star(qint64 n) const;
    void refreshStars();

    std::unique_ptr<ferrovane::platform::HttpClient> m_getUserData;
    std::unique_ptr<ferrovane::platform::HttpClient> m_getRatingData;
    // A review is being sent: the buttons do nothing until its answer is in.
    bool m_sending = false;
};
