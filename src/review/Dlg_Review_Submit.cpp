// The review window's two buttons: Submit posts the review and "Not yet" keeps it for later;
// both keep the typed title and text, save the settings and close the window.
#include "review/Dlg_Review.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include "app/Main.h"
#include "platform/HttpClient.h"
#include "platform/ServiceUrl.h"
#include "settings/moReview_State.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

namespace {

const QString kSubmitPath = QStringLiteral("/store/add_rating_and_review.php");

QString thanksStars(qint64 score)
{
    const int full = int(std::clamp<qint64>(score, 0, 5));
    return QString(full, QChar(0x2605)) + QString(5 - full, QChar(0x2606));
}

// While installed, the user's input to one window is dropped, not kept for later: a click made
// while the review is being sent must not press a button once the answer is in.
class InputDropper : public QObject {
public:
    explicit InputDropper(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~InputDropper() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close: {
            const auto* widget = qobject_cast<QWidget*>(watched);
            return widget && m_window && widget->window() == m_window;
        }
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_window;
};

// Sends the request on connection and waits at most timeoutMs for the whole reply, the window's
// input dropped meanwhile; other events (painting, timers, other replies) go on.
ferrovane::platform::HttpSyncReply sendAndWait(ferrovane::platform::HttpClient& connection,
                                               const QString& url, int timeoutMs, QWidget* window)
{
    using ferrovane::platform::HttpClient;
    ferrovane::platform::HttpSyncReply result;
    QEventLoop loop;
    QObject::connect(&connection, &HttpClient::contentReceived, &loop,
                     [&](const QString&, qint64 status, const QByteArray& content) {
                         result.received = true;
                         result.status = status;
                         result.content = content;
                         loop.quit();
                     });
    QObject::connect(&connection, &HttpClient::errorOccurred, &loop,
                     [&](const ferrovane::platform::HttpError& error) {
                         result.error = error;
                         loop.quit();
                     });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    InputDropper dropper(window);
    connection.Send(QStringLiteral("POST"), url, (timeoutMs + 999) / 1000);
    timer.start(timeoutMs);
    loop.exec();
    connection.Disconnect();
    return result;
}

} // namespace

QString Dlg_Review::GetBoundary()
{
    static const QLatin1String alphabet("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString boundary = QStringLiteral("----FormBoundary");
    while (boundary.size() < 38)
        boundary += QChar(alphabet[QRandomGenerator::global()->bounded(int(alphabet.size()))]);
    return boundary;
}

QByteArray Dlg_Review::formBody(const QString& boundary, const QList<std::pair<QString, QString>>& fields)
{
    const QByteArray b = boundary.toUtf8();
    QByteArray body;
    for (const auto& [name, value] : fields) {
        body += "--" + b + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n";
        body += "\r\n";
        body += value.toUtf8() + "\r\n";
    }
    body += "--" + b + "--";
    return body;
}

void Dlg_Review::PB_Submit_Pressed()
{
    // One review is sent at a time; a press while it is under way does nothing.
    if (m_sending)
        return;
    ferrovane::platform::HttpClient connection;
    const QString boundary = GetBoundary();
    const QByteArray body = formBody(
        boundary,
        {
            {QStringLiteral("sku"), QStringLiteral("12")},
            {QStringLiteral("score"), QString::number(Status_FinalRating)},
            {QStringLiteral("title"), ED_Title->text()},
            {QStringLiteral("review"), ED_Review->toPlainText()},
            {QStringLiteral("language"), Version::kLanguageCode()},
            {QStringLiteral("name"), ED_Name->text()},
            {QStringLiteral("email"), ED_Email->text()},
            {QStringLiteral("source"), QStringLiteral("Ferrovane")},
            {QStringLiteral("public"), CK_Anonymous->isChecked() ? QStringLiteral("0") : QStringLiteral("1")},
        });
    connection.SetRequestContent(body, QStringLiteral("multipart/form-data; boundary=") + boundary);
    QPointer<Dlg_Review> alive(this);
    m_sending = true;
    const ferrovane::platform::HttpSyncReply reply = sendAndWait(
        connection, ferrovane::platform::serviceUrl(kSubmitPath).toString(), submitTimeoutMs, this);
    if (!alive)
        return;
    m_sending = false;
    // A failed send shows nothing and keeps everything as it is: Submit can be pressed again.
    if (!reply.received)
        return;

    if (reply.content == "1") {
        moReview::Reviewed = true;
        moToolbox::Interface_ShowAlert(0, GenericStrings::kThankYou(),
                                       thanksStars(Status_FinalRating) + QStringLiteral(" - ")
                                           + ED_Title->text(),
                                       ED_Review->toPlainText(), kStandardButtons::kOkBtn(), QString(),
                                       QString(), false, false, nullptr, false);
    } else {
        moToolbox::Interface_ShowAlert(
            2, GenericStrings::kError(), GenericErrors::kError_UnableToPostReview(), QString(),
            kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
    }
    if (!alive)
        return;
    moReview::Review_Title = ED_Title->text();
    moReview::Review_Text = ED_Review->toPlainText();
    App().Prefs_Save();
    close();
}

void Dlg_Review::PB_Cancel_Pressed()
{
    if (m_sending)
        return;
    moReview::Review_Title = ED_Title->text();
    moReview::Review_Text = ED_Review->toPlainText();
    App().Prefs_Save();
    close();
}
