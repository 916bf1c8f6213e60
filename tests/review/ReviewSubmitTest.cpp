// The review window's buttons: the posted form's exact bytes, the service's answers, a failed
// send, and "Not yet".
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "ReviewFixture.h"
#include "platform/widgets/MessageBoxPresenter.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

const QByteArray kSubmitPath = "/store/add_rating_and_review.php";

class ReviewSubmit : public ReviewFixture {
protected:
    // An open window with a rating of score and the given texts.
    Dlg_Review* filled(qint64 score, const QString& title, const QString& review)
    {
        Dlg_Review* w = open();
        w->show();
        // The rating is given through the star handler, and the same number is what the form later
        // sends as its score.
        w->CV_Star_MouseDown(score);
        w->ED_Title->setText(title);
        w->ED_Review->setPlainText(review);
        w->ED_Name->setText(QStringLiteral("Ann Example"));
        w->ED_Email->setText(QStringLiteral("ann@example.org"));
        return w;
    }
    // One field of the form: the boundary line, the header, an empty line, then the value and a
    // line end. An empty value therefore leaves three line ends in a row before the next boundary.
    static QByteArray part(const char* name, const QByteArray& value, const QByteArray& boundary)
    {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
               + "\r\n";
    }
};

} // namespace

TEST_F(ReviewSubmit, TheFormIsPostedAsExactMultipartBytes)
{
    server.route(kSubmitPath, route::page("1", "text/plain"));
    Dlg_Review* w = filled(4, QStringLiteral("Gr\u00e9at"), QStringLiteral("Line 1\nLine 2"));
    // The click returns only after the reply has been handled, so the request, the alert and the
    // saved values can be checked straight away without waiting.
    w->PB_Submit->click();

    const QList<RecordedRequest> posts = server.requestsFor(kSubmitPath);
    ASSERT_EQ(posts.size(), 1);
    const RecordedRequest& post = posts[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, kSubmitPath) << "no query";
    const QByteArray type = post.header("Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary="));
    // The prefix checked above is 30 characters long, so the rest is the boundary itself.
    const QByteArray boundary = type.mid(30);
    // The boundary differs from one post to the next, so its shape is checked by pattern, and the
    // value found is then used to build the expected body.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^----FormBoundary[a-zA-Z0-9]{22}$"))
                    .match(QString::fromLatin1(boundary))
                    .hasMatch())
        << boundary.toStdString();
    // The order of the parts matters because the whole body is compared byte for byte. The title
    // literal is split after \xA9 since the following "a" is a hex digit and would be read as part
    // of the escape. The closing boundary ends in two dashes with no line end after it.
    const QByteArray expected = part("sku", "12", boundary) + part("score", "4", boundary)
                                + part("title",
                                       "Gr\xC3\xA9"
                                       "at",
                                       boundary)
                                + part("review", "Line 1\nLine 2", boundary)
                                + part("language", "US", boundary) + part("name", "Ann Example", boundary)
                                + part("email", "ann@example.org", boundary)
                                + part("source", "Ferrovane", boundary) + part("public", "1", boundary) + "--"
                                + boundary + "--";
    EXPECT_EQ(post.body(), expected);
    // Nine parts and the closing line make ten, so the boundary does not turn up anywhere else in
    // the body.
    EXPECT_EQ(post.body().count("--" + boundary), 10);

    EXPECT_TRUE(moReview::Reviewed);
    ASSERT_EQ(alerts.shown.size(), 1u);
    const platform::AlertRequest& thanks = alerts.shown[0];
    EXPECT_EQ(thanks.icon, platform::AlertIcon::Note);
    EXPECT_EQ(thanks.title, QStringLiteral("Thank You!"));
    EXPECT_EQ(thanks.message, QStringLiteral("\u2605\u2605\u2605\u2605\u2606 - Gr\u00e9at"));
    EXPECT_EQ(thanks.explanation, QStringLiteral("Line 1\nLine 2"));
    EXPECT_EQ(thanks.actionCaption, QStringLiteral("OK"));
    EXPECT_FALSE(thanks.cancelVisible);
    EXPECT_FALSE(thanks.alternateVisible);
    EXPECT_FALSE(thanks.beep);

    EXPECT_EQ(moReview::Review_Title, QStringLiteral("Gr\u00e9at"));
    EXPECT_EQ(stored(QStringLiteral("Reviewed=")), QStringLiteral("1"));
    // Texts are stored as Base64 of their UTF-8 bytes, which keeps accents and line breaks out of
    // the stored value.
    EXPECT_EQ(stored(QStringLiteral("Review_Title=")),
              QString::fromLatin1(QStringLiteral("Gr\u00e9at").toUtf8().toBase64()));
    EXPECT_EQ(stored(QStringLiteral("Review_Text=")),
              QString::fromLatin1(QByteArray("Line 1\nLine 2").toBase64()));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ReviewSubmit, EmptyTextsAndAnonymityAreSentAsTheyAre)
{
    server.route(kSubmitPath, route::page("1", "text/plain"));
    Dlg_Review* w = filled(1, QString(), QString());
    w->CK_Anonymous->setChecked(true);
    const QString first = Dlg_Review::GetBoundary();
    EXPECT_NE(first, Dlg_Review::GetBoundary()) << "a new boundary each time";
    w->PB_Submit->click();
    ASSERT_EQ(server.requestsFor(kSubmitPath).size(), 1);
    const QByteArray body = server.requestsFor(kSubmitPath)[0].body();
    // The first two line ends close the header, and the third ends the empty value, so an empty
    // field is still sent as a part of its own.
    EXPECT_TRUE(body.contains("name=\"title\"\r\n\r\n\r\n--"));
    EXPECT_TRUE(body.contains("name=\"review\"\r\n\r\n\r\n--"));
    // Anonymity does not hold the name back: it is posted as typed, and only the "public" field
    // changes to 0.
    EXPECT_TRUE(body.contains("name=\"name\"\r\n\r\nAnn Example\r\n"));
    EXPECT_TRUE(body.contains("name=\"public\"\r\n\r\n0\r\n"));
    EXPECT_TRUE(body.contains("name=\"score\"\r\n\r\n1\r\n"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("\u2605\u2606\u2606\u2606\u2606 - "));
}

TEST_F(ReviewSubmit, OnlyTheReplyOneIsAnAcceptance)
{
    struct Case {
        QByteArray reply;
        bool accepted;
    };
    // The body alone decides: exactly "1" is accepted, even with status 500, while "1\n" is
    // refused because nothing is trimmed. This differs from the owner and rating replies, where an
    // error status makes the window ignore the body.
    const Case cases[] = {
        {reply::page("1", "text/plain"), true},    {reply::status(500, "1", "text/plain"), true},
        {reply::page("1\n", "text/plain"), false}, {reply::page("", "text/plain"), false},
        {reply::page("0", "text/plain"), false},   {reply::status(404, "<html>Not Found</html>"), false},
    };
    for (const Case& c : cases) {
        server.route(kSubmitPath, route::fixed(c.reply));
        // The flag and the list of alerts outlive the window, so both are reset or an earlier case
        // could decide this one.
        moReview::Reviewed = false;
        alerts.shown.clear();
        Dlg_Review* w = filled(3, QStringLiteral("T"), QStringLiteral("R"));
        w->PB_Submit->click();
        EXPECT_EQ(moReview::Reviewed, c.accepted) << c.reply.toStdString();
        ASSERT_EQ(alerts.shown.size(), 1u);
        const platform::AlertRequest& alert = alerts.shown[0];
        if (c.accepted) {
            EXPECT_EQ(alert.icon, platform::AlertIcon::Note);
        } else {
            EXPECT_EQ(alert.icon, platform::AlertIcon::Stop) << c.reply.toStdString();
            EXPECT_EQ(alert.title, QStringLiteral("Error"));
            EXPECT_EQ(alert.message, QStringLiteral("Unable to post review. Please try again later."));
            EXPECT_EQ(alert.explanation, QString());
            EXPECT_EQ(alert.actionCaption, QStringLiteral("OK"));
            EXPECT_TRUE(alert.beep);
        }
        // Either way the texts are kept and saved, and the window closes.
        EXPECT_EQ(stored(QStringLiteral("Review_Title=")), QStringLiteral("VA=="));
        EXPECT_EQ(stored(QStringLiteral("Reviewed=")),
                  c.accepted ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_FALSE(w->isVisible());
        flushDeferredDeletes();
    }
}

TEST_F(ReviewSubmit, AFailedSendShowsNothingAndKeepsTheWindowOpen)
{
    // The kept title differs from the one typed below, so the test can tell whether the failed
    // send saved anything.
    moReview::Review_Title = QStringLiteral("old");
    const RefusingPort closed;
    const quint16 port = closed.port();
    ASSERT_NE(port, 0);
    Dlg_Review* w = filled(5, QStringLiteral("new"), QStringLiteral("text"));
    {
        // Only the click runs with the refusing address. The window was opened before, and leaving
        // this block brings the test server back for the second press.
        platform::ScopedServiceUrl nowhere(QStringLiteral("http://127.0.0.1:%1").arg(port));
        w->PB_Submit->click();
    }
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(moReview::Reviewed);
    EXPECT_EQ(moReview::Review_Title, QStringLiteral("old"));
    // A null string means that there is no such entry at all. A failed send, unlike a refused
    // review, must not write the settings.
    EXPECT_TRUE(stored(QStringLiteral("Review_Title=")).isNull()) << "nothing saved";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ED_Title->text(), QStringLiteral("new"));
    EXPECT_TRUE(w->PB_Submit->isEnabled());

    server.route(kSubmitPath, route::page("1", "text/plain"));
    w->PB_Submit->click();
    EXPECT_TRUE(moReview::Reviewed) << "Submit can be pressed again";
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ReviewSubmit, NotYetKeepsTheTextsAndPostsNothing)
{
    moReview::Review_Title = QStringLiteral("old title");
    moReview::Review_Text = QStringLiteral("old text");
    Dlg_Review* w = open();
    w->show();
    // The title is emptied on purpose: "Not yet" has to replace the kept title with an empty one
    // instead of leaving the old text in place.
    w->ED_Title->clear();
    w->ED_Review->setPlainText(QStringLiteral("draft"));
    w->PB_Cancel->click();
    EXPECT_EQ(moReview::Review_Title, QString());
    EXPECT_EQ(moReview::Review_Text, QStringLiteral("draft"));
    // Since the review does not count as written, later launches can offer the window again.
    EXPECT_FALSE(moReview::Reviewed);
    EXPECT_EQ(stored(QStringLiteral("Review_Title=")), QString(""));
    EXPECT_EQ(stored(QStringLiteral("Review_Text=")), QStringLiteral("ZHJhZnQ="));
    EXPECT_EQ(stored(QStringLiteral("Reviewed=")), QStringLiteral("0"));
    EXPECT_TRUE(server.requestsFor(kSubmitPath).isEmpty());
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ReviewSubmit, TheThankYouAlertShowsTheReviewsMarkupAsText)
{
    // Here the real message box replaces the recording presenter, because the question is what the
    // reader sees and not what was requested. The box is modal, so something must dismiss it while
    // the click on Submit is still running.
    platform::MessageBoxPresenter presenter;
    platform::ScopedSeam<platform::AlertPresenter> seam(presenter);
    server.route(kSubmitPath, route::page("1", "text/plain"));
    Dlg_Review* w = filled(5, QStringLiteral("<b>Bold</b>"),
                           QStringLiteral("<a href=\"file:///etc\">link</a>\nnext"));
    QStringList shown;
    // The box appears only after the reply has arrived, which can take a while on a busy machine:
    // look for it until it is there, so the test never leaves a modal box open.
    QTimer poll;
    poll.setInterval(20);
    // The timer fires inside the event loops that run during the click, first the wait for the
    // reply and then the box itself. Until a message box is the active modal widget, it returns
    // and tries again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || qobject_cast<QMessageBox*>(box) == nullptr)
            return;
        // Polling stops before any button is clicked, so the labels are collected only once.
        poll.stop();
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->pixmap().isNull()) {
                // Each label is rendered as its format demands, so the comparison sees the visible
                // text. If the review were taken as HTML, the tags would vanish and the line break
                // before "next" would turn into a space. The icon label and empty labels are
                // skipped above.
                QTextDocument rendered;
                if (label->textFormat() == Qt::PlainText)
                    rendered.setPlainText(label->text());
                else
                    rendered.setHtml(label->text());
                shown << rendered.toPlainText();
            }
        // This closes the box, which lets the click on Submit return.
        for (QPushButton* button : box->findChildren<QPushButton*>())
            button->click();
    });
    poll.start();
    w->PB_Submit->click();
    EXPECT_EQ(shown, QStringList({QStringLiteral("\u2605\u2605\u2605\u2605\u2605 - <b>Bold</b>"),
                                  QStringLiteral("<a href=\"file:///etc\">link</a>\nnext")}));
}

TEST_F(ReviewSubmit, InputDuringTheWaitIsDroppedAndTheReviewIsSentOnce)
{
    server.route(kSubmitPath, route::silent());
    Dlg_Review* w = filled(4, QStringLiteral("T"), QStringLiteral("R"));
    // The wait is limited to 700 ms, so the input sent after 200 ms falls well inside it and the
    // send then fails by timeout.
    w->submitTimeoutMs = 700;
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    int pressesDuringTheWait = 0;
    QTimer::singleShot(200, w, [&] {
        // Two more clicks on Submit, one on "Not yet", Escape, and typing into the title.
        QTest::mouseClick(w->PB_Submit, Qt::LeftButton);
        QTest::mouseClick(w->PB_Submit, Qt::LeftButton);
        QTest::mouseClick(w->PB_Cancel, Qt::LeftButton);
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClicks(w->ED_Title, QStringLiteral("xyz"));
        // click() calls the button directly and sends no mouse event, so dropping input events
        // would not be enough to stop this press.
        w->PB_Submit->click();
        // Set last, so the check after the click proves that all of the input above was delivered
        // while the window was still waiting.
        pressesDuringTheWait = 1;
    });
    QTest::mouseClick(w->PB_Submit, Qt::LeftButton);
    EXPECT_EQ(pressesDuringTheWait, 1) << "the wait lets other events run";
    // Gives input that was merely postponed time to take effect, so that a second post or a late
    // close would show up in the checks below.
    spinFor(300);
    EXPECT_EQ(server.requestsFor(kSubmitPath).size(), 1);
    EXPECT_TRUE(w->isVisible()) << "neither Not yet nor Escape closed it afterwards";
    EXPECT_EQ(w->ED_Title->text(), QStringLiteral("T"));
    // A timeout is treated like a refused connection: no alert, nothing marked as reviewed, and
    // the window stays open.
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(moReview::Reviewed);

    // After the failed send the buttons work again.
    QTest::mouseClick(w->PB_Cancel, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(server.requestsFor(kSubmitPath).size(), 1);
}
