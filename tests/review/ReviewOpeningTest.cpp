// Opening the review window: fitted buttons, the kept review put back, the owner data and the
// rating summary from the services, the remaining-characters counter and the anonymity switch.
#include <QTest>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "ReviewFixture.h"
#include "text/moToolbox.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

class ReviewOpening : public ReviewFixture {};

const QString kStar = QStringLiteral("\u2605");
const QString kWhite = QStringLiteral("\u2606");

// Takes 0 to 5 full stars and pads with white ones, so the result has five characters: stars(4) is
// four black stars and one white.
QString stars(int full)
{
    return kStar.repeated(full) + kWhite.repeated(5 - full);
}

// Builds the counter's markup exactly as the window must hold it: an empty grey run, the number in
// the given colour, then the grey caption. The empty first run has to stay, since the tests
// compare the whole string.
QString counter(const char* colour, const QString& number)
{
    const QString open = QStringLiteral("<font color=\"%1\" face=\"Arial, Helvetica, Verdana\" size=\"11\">");
    return open.arg(QStringLiteral("#717980")) + QStringLiteral("</font>") + open.arg(QLatin1String(colour))
           + number + QStringLiteral("</font>") + open.arg(QStringLiteral("#717980"))
           + QStringLiteral(" characters remaining</font>");
}

} // namespace

TEST_F(ReviewOpening, ButtonsFitTheirCaptionsFromTheRightEdge)
{
    Dlg_Review* w = open();
    // A button is as wide as its caption plus 20 pixels, but at least 100. The width is measured
    // at run time because it depends on the fonts of the machine, so fixed numbers would fail
    // elsewhere.
    const auto fitted = [](const QString& caption) {
        return int(std::max<qint64>(
            moToolbox::Graph_GetTextSizeinPixels(caption, QStringLiteral("System"), 0, false) + 20, 100));
    };
    const int submit = fitted(QStringLiteral("Submit Review"));
    const int cancel = fitted(QStringLiteral("Not yet"));
    // Both buttons are laid out from the right edge of the 420 pixel window. With a Submit width
    // of 120, it starts at 420 - 120 - 20 = 280, and a 100 pixel Cancel starts at 280 - 100 - 21 =
    // 159, which leaves a gap of 21 between them.
    EXPECT_EQ(w->PB_Submit->geometry(), QRect(420 - submit - 20, 339, submit, 20));
    EXPECT_EQ(w->PB_Cancel->geometry(), QRect(420 - submit - 20 - cancel - 21, 339, cancel, 20));
    EXPECT_EQ(cancel, 100) << "a short caption gets the minimum";
}

TEST_F(ReviewOpening, TheKeptReviewComesBackAndTheServicesAreAsked)
{
    // The kept texts and the routes must be in place before open(), since opening the window fills
    // the fields and sends both requests.
    moReview::Review_Title = QStringLiteral("Kept title");
    moReview::Review_Text = QStringLiteral("line one\nline two");
    server.route("/store/get_owner_data.php",
                 route::page("Ann Example;1234;ann@example.org;more", "text/plain"));
    server.route("/store/get_rating_and_review_data.php", route::page("4.33;12", "text/plain"));
    Dlg_Review* w = open();
    EXPECT_EQ(w->ED_Title->text(), QStringLiteral("Kept title"));
    EXPECT_EQ(w->ED_Review->toPlainText(), QStringLiteral("line one\nline two"));
    // The kept text has 8 + 1 + 8 = 17 characters with its line break, and 1024 - 17 = 1007. The
    // counter is therefore already right before anything is typed.
    EXPECT_EQ(w->GL_CharCount->Text(), counter("#003DB8", QStringLiteral("1007")));

    // The two replies arrive independently, so the wait needs a field filled by each of them
    // before the values are compared.
    ASSERT_TRUE(
        waitUntil([&] { return !w->ST_RatingCount->text().isEmpty() && !w->ED_Name->text().isEmpty(); }));
    EXPECT_EQ(w->ED_Name->text(), QStringLiteral("Ann Example"));
    EXPECT_EQ(w->ED_Email->text(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(w->ST_Rating->text(), QStringLiteral("4.3 ") + stars(4));
    EXPECT_EQ(w->ST_RatingCount->text(), QStringLiteral("12 reviews"));

    const QList<RecordedRequest> owner = server.requestsFor("/store/get_owner_data.php");
    const QList<RecordedRequest> rating = server.requestsFor("/store/get_rating_and_review_data.php");
    ASSERT_EQ(owner.size(), 1);
    ASSERT_EQ(rating.size(), 1);
    EXPECT_EQ(rating[0].method, "GET");
    EXPECT_EQ(rating[0].target, "/store/get_rating_and_review_data.php?sku=12");
    EXPECT_EQ(owner[0].target, "/store/get_owner_data.php?sku=12");
    EXPECT_FALSE(owner[0].hasHeader("Cookie"));
    EXPECT_FALSE(rating[0].hasHeader("Content-Type"));
}

TEST_F(ReviewOpening, RatingSummaryFromTheReply)
{
    struct Case {
        const char* body;
        QString rating;
        QString count;
    };
    // The stars follow the rating as received, not the rounded figure beside them: 1.49 and 1.5
    // both read 1.5, yet the first gets one star and the second two. A rating below one is shown
    // without its leading zero. The count is cut to a whole number, so 2.9 gives 2 reviews, and
    // -0.5 becomes 0 and reads "No Reviews". A zero or absent count hides the rating, even one of
    // 4.8.
    const Case cases[] = {
        {"4.33;12", "4.3 " + stars(4), "12 reviews"},
        {"4.5;1", "4.5 " + stars(5), "1 review"},
        {"3.2;1234", "3.2 " + stars(3), "1,234 reviews"},
        {"5;1234567", "5.0 " + stars(5), "1,234,567 reviews"},
        {"1.49;3", "1.5 " + stars(1), "3 reviews"},
        {"1.5;3", "1.5 " + stars(2), "3 reviews"},
        {"2.49;3", "2.5 " + stars(2), "3 reviews"},
        {"2.5;3", "2.5 " + stars(3), "3 reviews"},
        {"3.49;3", "3.5 " + stars(3), "3 reviews"},
        {"3.5;3", "3.5 " + stars(4), "3 reviews"},
        {"4.49;3", "4.5 " + stars(4), "3 reviews"},
        {"0.8;2", ".8 " + stars(1), "2 reviews"},
        {"4.25;2", "4.3 " + stars(4), "2 reviews"},
        {"1.495;2", "1.5 " + stars(5), "2 reviews"},
        {"-1;2", "-1.0 " + stars(5), "2 reviews"},
        {"4;2.9", "4.0 " + stars(4), "2 reviews"},
        {"4;-3", "4.0 " + stars(4), "-3 reviews"},
        {"0;0", stars(0), "No Reviews"},
        {"4.8;0", stars(0), "No Reviews"},
        {"", stars(0), "No Reviews"},
        {"4.8", stars(0), "No Reviews"},
        {"4;-0.5", stars(0), "No Reviews"},
        {"abc;def", stars(0), "No Reviews"},
    };
    for (const Case& c : cases) {
        Dlg_Review* w = open();
        // Calling the handler directly feeds it the exact body without a server, and a new window
        // for each case keeps the texts of the previous one from passing the check.
        w->GetRatingData_ContentReceived(QString(), 200, QByteArray(c.body));
        EXPECT_EQ(w->ST_Rating->text(), c.rating) << c.body;
        EXPECT_EQ(w->ST_RatingCount->text(), c.count) << c.body;
        EXPECT_TRUE(w->ST_Rating->isVisibleTo(w));
    }
}

TEST_F(ReviewOpening, OwnerDataOverwritesTheFieldsEvenWhileDisabled)
{
    struct Case {
        const char* body;
        const char* name;
        const char* email;
    };
    const Case cases[] = {
        {"Ann;x;ann@example.org", "Ann", "ann@example.org"},
        {"Bob", "Bob", ""},
        {"", "", ""},
        {"<b>Cy</b>;;c@example.org;;", "<b>Cy</b>", "c@example.org"},
    };
    Dlg_Review* w = open();
    w->CK_Anonymous->setChecked(true);
    for (const Case& c : cases) {
        // Typed values are put back before each case, so an empty result proves that the reply
        // overwrote them and not that the field was empty all along.
        w->ED_Name->setText(QStringLiteral("typed"));
        w->ED_Email->setText(QStringLiteral("typed@example.org"));
        w->GetUserData_ContentReceived(QString(), 200, QByteArray(c.body));
        EXPECT_EQ(w->ED_Name->text(), QString::fromUtf8(c.name)) << c.body;
        EXPECT_EQ(w->ED_Email->text(), QString::fromUtf8(c.email)) << c.body;
    }
}

TEST_F(ReviewOpening, ErrorRepliesAndFailedRequestsChangeNothing)
{
    Dlg_Review* w = open();
    w->ED_Name->setText(QStringLiteral("Ann"));
    w->GetUserData_ContentReceived(QString(), 404, "<html>Not Found</html>");
    // The body is well formed, so only the status 500 can be the reason that the summary stays
    // empty.
    w->GetRatingData_ContentReceived(QString(), 500, "4.8;10");
    EXPECT_EQ(w->ED_Name->text(), QStringLiteral("Ann"));
    EXPECT_EQ(w->ED_Email->text(), QString());
    EXPECT_EQ(w->ST_Rating->text(), QString());
    EXPECT_EQ(w->ST_RatingCount->text(), QString());
    delete w;

    // No service at all: the summary stays empty.
    const RefusingPort closed;
    const quint16 port = closed.port();
    ASSERT_NE(port, 0);
    // The address must be redirected before open(), because that is when the requests go out. The
    // port refuses connections, so both fail without any reply.
    platform::ScopedServiceUrl nowhere(QStringLiteral("http://127.0.0.1:%1").arg(port));
    w = open();
    // An absence cannot be waited for, so the event loop runs for a fixed time in which the
    // failures can arrive and have their effect.
    spinFor(200);
    EXPECT_EQ(w->ST_Rating->text(), QString());
    EXPECT_EQ(w->ST_RatingCount->text(), QString());
    EXPECT_EQ(w->ED_Name->text(), QString());
}

TEST_F(ReviewOpening, TheCounterCountsCharactersAndNeverCutsTheText)
{
    struct Case {
        QString text;
        const char* colour;
        const char* number;
    };
    // This character lies outside the basic plane and takes two QChars. 1024 of them are 2048
    // QChars but leave 0 remaining, which shows that the counter goes by characters and not by
    // QString length.
    const QString emoji = QStringLiteral("\U0001F600");
    // The colour changes when nothing remains: 1 is still blue, while 0 and below use the warning
    // colour. 1030 letters give -6 and remain in the field uncut. A line break counts as one
    // character, so "a\nb" leaves 1021.
    const Case cases[] = {
        {QString(), "#003DB8", "1024"},
        {QString(1023, u'a'), "#003DB8", "1"},
        {QString(1024, u'a'), "#C83400", "0"},
        {QString(1030, u'a'), "#C83400", "-6"},
        {emoji.repeated(1023), "#003DB8", "1"},
        {emoji.repeated(1024), "#C83400", "0"},
        {QStringLiteral("a\nb"), "#003DB8", "1021"},
    };
    Dlg_Review* w = open();
    for (const Case& c : cases) {
        w->ED_Review->setPlainText(c.text);
        EXPECT_EQ(w->GL_CharCount->Text(), counter(c.colour, QString::fromUtf8(c.number))) << c.number;
        EXPECT_EQ(w->ED_Review->toPlainText(), c.text);
    }
    // The field still holds "a\nb" from the last case, so two typed letters make five characters
    // and leave 1019. This covers real key input after the texts set by code.
    QTest::keyClicks(w->ED_Review, QStringLiteral("xy"));
    EXPECT_EQ(w->GL_CharCount->Text(), counter("#003DB8", QStringLiteral("1019")));
}

TEST_F(ReviewOpening, AnonymityDisablesTheFieldsWithoutClearingThem)
{
    Dlg_Review* w = open();
    w->show();
    w->activateWindow();
    // A widget has focus only while its window is active, so the final focus check depends on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Focus starts on another field, so finding it on the name at the end shows that switching
    // anonymity off moved it there.
    w->ED_Title->setFocus();
    w->ED_Name->setText(QStringLiteral("Ann"));
    w->ED_Email->setText(QStringLiteral("ann@example.org"));
    w->CK_Anonymous->click();
    EXPECT_FALSE(w->ED_Name->isEnabled());
    EXPECT_FALSE(w->ED_Email->isEnabled());
    EXPECT_EQ(w->ED_Name->text(), QStringLiteral("Ann"));
    w->CK_Anonymous->click();
    EXPECT_TRUE(w->ED_Name->isEnabled());
    EXPECT_TRUE(w->ED_Email->isEnabled());
    EXPECT_EQ(w->ED_Email->text(), QStringLiteral("ann@example.org"));
    EXPECT_TRUE(w->ED_Name->hasFocus());
}
