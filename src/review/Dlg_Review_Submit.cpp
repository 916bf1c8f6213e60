// The review window's two buttons: Submit posts the review and "Not yet" keeps it for later;
// both keep the typed title and text, save the settings and close the window.
#include "review/Dlg_Review.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>

#include "app/Main.h"
#include "platform/HttpClient.h"
#include "platform/ServiceUrl.h"
#include "review/moReview_State.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

namespace {

const QString kSubmitPath = QStringLiteral("/store/add_rating_and_review.php");

QString thanksStars(qint64 score)
{
    const int full = int(std::clamp<qint64>(score, 0, 5));
    return QString(full, QChar(0x2605)) + QString(5 - full, QChar(0x2606));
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
    ferrovane::platform::HttpClient connection;
    const QString boundary = GetBoundary();
    const QByteArray body = formBody(boundary, {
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
    const ferrovane::platform::HttpSyncReply reply =
        connection.SendSync(QStringLiteral("POST"), ferrovane::platform::serviceUrl(kSubmitPath).toString(), 10);
    // A failed send shows nothing and keeps everything as it is: Submit can be pressed again.
    if (!alive || !reply.received)
        return;

    if (reply.content == "1") {
        moReview::Reviewed = true;
        moToolbox::Interface_ShowAlert(0, GenericStrings::kThankYou(),
                                       thanksStars(Status_FinalRating) + QStringLiteral(" - ") + ED_Title->text(),
                                       ED_Review->toPlainText(), kStandardButtons::kOkBtn(), QString(), QString(), false,
                                       false, nullptr, false);
    } else {
        moToolbox::Interface_ShowAlert(2, GenericStrings::kError(), GenericErrors::kError_UnableToPostReview(), QString(),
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
    moReview::Review_Title = ED_Title->text();
    moReview::Review_Text = ED_Review->toPlainText();
    App().Prefs_Save();
    close();
}
