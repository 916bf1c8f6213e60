// The review window as a form: its controls and design values, the implicit instance, the keys
// that press its buttons, the icon and the star rating.
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ReviewFixture.h"
#include "text/moToolbox.h"

using namespace ferrovane;
using ferrovane::testing::ReviewFixture;

namespace {

// Reads the stars back from their pixels and sends them pointer events, so the tests check what a
// user sees and not only the window's fields.
class ReviewForm : public ReviewFixture {
protected:
    // The stars as they paint: Y on, B blue, - off.
    QString starRow()
    {
        // A rating of 4 gives "YYYY-". The colours are those of the fixture's ColouredPictures;
        // another colour becomes a question mark, so a wrong picture shows up in the failed
        // comparison.
        QString row;
        for (QWidget* star : {window->CV_Star_1, window->CV_Star_2, window->CV_Star_3, window->CV_Star_4,
                              window->CV_Star_5}) {
            const QColor c = colourOf(star);
            row += c == QColor(Qt::yellow) ? u'Y'
                   : c == QColor(Qt::blue) ? u'B'
                   : c == QColor(Qt::gray) ? u'-'
                                           : u'?';
        }
        return row;
    }
    // The event is sent straight to the star and handled before this returns. The real pointer
    // does not move, and the window need not be shown.
    void enter(QWidget* star)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(star, &event);
    }
};

} // namespace

TEST_F(ReviewForm, ControlsStandWhereTheFormPutsThem)
{
    Dlg_Review* w = open();
    struct Case {
        const char* name;
        QRect geometry;
    };
    // The stars are 23 wide and stand 27 apart, at 101, 128, 155, 182 and 209. GL_CharCount covers
    // the rows 253 to 284 and ED_Name begins at 276, so they overlap; the point (200, 280) tried
    // further down lies in both.
    const Case cases[] = {
        {"Canvas1", QRect(20, 18, 60, 60)},        {"CV_Star_1", QRect(101, 21, 23, 23)},
        {"CV_Star_2", QRect(128, 21, 23, 23)},     {"CV_Star_3", QRect(155, 21, 23, 23)},
        {"CV_Star_4", QRect(182, 21, 23, 23)},     {"CV_Star_5", QRect(209, 21, 23, 23)},
        {"ED_Title", QRect(101, 58, 299, 22)},     {"ED_Review", QRect(101, 87, 299, 162)},
        {"CK_Anonymous", QRect(10, 363, 390, 20)}, {"ED_Name", QRect(101, 276, 299, 22)},
        {"ED_Email", QRect(101, 305, 299, 22)},    {"GL_CharCount", QRect(101, 253, 299, 32)},
        {"ST_Rating", QRect(244, 18, 156, 20)},    {"ST_RatingCount", QRect(244, 36, 156, 16)},
    };
    for (const Case& c : cases) {
        // The lookup goes by object name, so the names are checked along with the places.
        QWidget* control = w->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.geometry) << c.name;
        EXPECT_TRUE(control->isEnabled()) << c.name;
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Write a Review\n"));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(w->minimumSize(), QSize(420, 391));
    EXPECT_EQ(w->maximumSize(), QSize(420, 391));
    // One test for three flags: it fails if at least one of the buttons is offered.
    EXPECT_FALSE(w->windowFlags()
                 & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->ED_Title->placeholderText(), QStringLiteral("Title"));
    EXPECT_EQ(w->ED_Name->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(w->ED_Email->placeholderText(), QStringLiteral("E-mail Address"));
    EXPECT_EQ(w->PB_Cancel->text(), QStringLiteral("Not yet"));
    EXPECT_EQ(w->PB_Submit->text(), QStringLiteral("Submit Review"));
    EXPECT_EQ(w->CK_Anonymous->text(), QStringLiteral("Anonymous Scoring"));
    EXPECT_FALSE(w->CK_Anonymous->isChecked());
    EXPECT_FALSE(w->PB_Submit->isEnabled());
    EXPECT_TRUE(w->PB_Submit->isDefault());
    EXPECT_FALSE(w->PB_Cancel->autoDefault()) << "Return never presses Not yet";
    EXPECT_EQ(w->ST_Rating->text(), QString()) << "no summary before the service answers";
    EXPECT_EQ(w->ST_RatingCount->text(), QString());
    EXPECT_EQ(w->ST_Rating->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->ST_RatingCount->palette().color(QPalette::WindowText), QColor(0x71, 0x79, 0x80));
    EXPECT_TRUE(w->ST_Rating->font().bold());
    EXPECT_EQ(w->ED_Review->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(w->ED_Review->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(w->ED_Review->tabChangesFocus());
    EXPECT_EQ(w->GL_CharCount->LinkColor(), QColor(0, 0, 255));
    EXPECT_EQ(w->Status_FinalRating, 0);
    EXPECT_EQ(w->Status_PreSelected_Rating, 0);

    // The counter's box lies over the name field and lets presses through to it.
    EXPECT_EQ(w->childAt(200, 280), w->ED_Name);

    // Tab order; canvases, the counter and the labels take no focus.
    QStringList chain;
    // The focus chain is a ring that also holds widgets Tab never stops at, so those are filtered
    // out. The loop tests at its end because it starts on the widget it stops at.
    QWidget* f = w->ED_Title;
    do {
        if (f->focusPolicy() & Qt::TabFocus)
            chain << f->objectName();
        f = f->nextInFocusChain();
    } while (f != w->ED_Title);
    EXPECT_EQ(chain, QStringList({"ED_Title", "ED_Review", "PB_Cancel", "PB_Submit", "CK_Anonymous",
                                  "ED_Name", "ED_Email"}));
}

TEST_F(ReviewForm, TheImplicitInstanceIsTheOpenWindowOrAFreshOne)
{
    Dlg_Review* first = open();
    EXPECT_EQ(Dlg_Review::instance(), first);
    // Leaves a rating behind, so that a second window sharing state with the first would be
    // noticed below.
    first->CV_Star_MouseDown(3);
    first->close();
    // The closed window is deleted through a deferred delete, and no event loop runs here to carry
    // it out. Only after this flush does the fixture's QPointer turn null.
    ferrovane::testing::flushDeferredDeletes();
    EXPECT_TRUE(window.isNull()) << "closing deletes the window";
    Dlg_Review* second = open();
    EXPECT_EQ(second->Status_FinalRating, 0);
    EXPECT_FALSE(second->PB_Submit->isEnabled());
}

TEST_F(ReviewForm, EscapeAndCtrlPeriodPressNotYetAndReturnOnlyAnEnabledSubmit)
{
    struct Case {
        const char* name;
        // Takes the window as an argument because each case opens a new one.
        std::function<void(Dlg_Review*)> keys;
    };
    const Case cases[] = {
        {"Escape in the title", [](Dlg_Review* w) { QTest::keyClick(w->ED_Title, Qt::Key_Escape); }},
        {"Escape in the review", [](Dlg_Review* w) { QTest::keyClick(w->ED_Review, Qt::Key_Escape); }},
        {"Ctrl+Period",
         [](Dlg_Review* w) { QTest::keyClick(w->ED_Review, Qt::Key_Period, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        // Without this, a title kept by the case before would let a key that does nothing pass.
        moReview::Review_Title.clear();
        Dlg_Review* w = open();
        w->show();
        w->ED_Title->setText(QStringLiteral("Kept"));
        c.keys(w);
        // Not yet keeps the typed title for a later window, while a plain close() does not, so
        // this tells the two ways of closing apart.
        EXPECT_EQ(moReview::Review_Title, QStringLiteral("Kept")) << c.name;
        EXPECT_FALSE(w->isVisible()) << c.name;
        // Deletes the closed window, so that the next open() makes a fresh one.
        ferrovane::testing::flushDeferredDeletes();
    }

    // No star has been pressed in this window, so Submit is still disabled although a title is
    // typed.
    Dlg_Review* w = open();
    w->show();
    w->ED_Title->setText(QStringLiteral("Typed"));
    QTest::keyClick(w->ED_Title, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible()) << "Return does nothing while Submit is disabled";
    EXPECT_TRUE(server.requests().isEmpty()
                || server.requestsFor("/store/add_rating_and_review.php").isEmpty());

    server.route("/store/add_rating_and_review.php", ferrovane::testing::route::page("1", "text/plain"));
    // The rating enables Submit, and the same key that did nothing before now presses it.
    w->CV_Star_MouseDown(5);
    QTest::keyClick(w->ED_Title, Qt::Key_Return);
    // Nothing waits between the key and this check: the request has to reach the server before
    // keyClick returns.
    EXPECT_EQ(server.requestsFor("/store/add_rating_and_review.php").size(), 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ReviewForm, ClosingOtherwiseKeepsAndSavesNothing)
{
    // A value that differs from both the typed text and an empty one shows whether closing
    // overwrote or cleared it.
    moReview::Review_Title = QStringLiteral("before");
    Dlg_Review* w = open();
    w->show();
    w->ED_Title->setText(QStringLiteral("typed"));
    w->close();
    EXPECT_EQ(moReview::Review_Title, QStringLiteral("before"));
    // A title saved as empty would come back empty but not null, so isNull tells a missing key
    // from an empty value.
    EXPECT_TRUE(stored(QStringLiteral("Review_Title=")).isNull()) << "no settings file was written";
}

TEST_F(ReviewForm, StarsPreviewInBlueUntilAClickFixesTheRating)
{
    Dlg_Review* w = open();
    struct Step {
        const char* action; // "enter N", "leave N" or "press N"
        const char* stars;
        bool submit;
    };
    // The steps run on one window and each builds on the one before. Leaving a star keeps its
    // preview, entering one after a press changes nothing, and pressing the same star twice keeps
    // the rating instead of clearing it.
    const Step steps[] = {
        {"", "-----", false},        {"enter 3", "BBB--", false}, {"enter 1", "B----", false},
        {"leave 1", "B----", false}, {"enter 5", "BBBBB", false}, {"enter 2", "BB---", false},
        {"press 4", "YYYY-", true},  {"enter 5", "YYYY-", true},  {"press 2", "YY---", true},
        {"press 2", "YY---", true},  {"press 5", "YYYYY", true},  {"press 1", "Y----", true},
    };
    for (const Step& s : steps) {
        const QString action = QString::fromUtf8(s.action);
        // The first step has no action and checks the stars as the window opens.
        if (!action.isEmpty()) {
            // The last character of the action is the star's digit: "enter 3" finds CV_Star_3.
            QWidget* star = w->findChild<QWidget*>(QStringLiteral("CV_Star_") + action.back());
            if (action.startsWith(u"enter"))
                enter(star);
            else if (action.startsWith(u"leave")) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(star, &leave);
            } else
                QTest::mousePress(star, Qt::LeftButton, {}, QPoint(3, 20));
        }
        EXPECT_EQ(starRow(), QString::fromUtf8(s.stars)) << s.action;
        EXPECT_EQ(w->PB_Submit->isEnabled(), s.submit) << s.action;
    }
    EXPECT_EQ(w->Status_FinalRating, 1);
    // "enter 2" was the last preview before "press 4" fixed the rating. The later "enter 5" is not
    // recorded, so 2 stays here while the final rating follows the last press, 1.
    EXPECT_EQ(w->Status_PreSelected_Rating, 2) << "the last preview is kept, without effect";
}

TEST_F(ReviewForm, TheIconCanvasShowsTheApplicationIconOrTheDefaultStretched)
{
    Dlg_Review* w = open();
    // The default picture is only 8 by 8, so red in both opposite corners of the 60 by 60 canvas
    // shows that it is stretched over the whole box.
    const QImage fallback = w->Canvas1->grab().toImage();
    EXPECT_EQ(fallback.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(fallback.pixelColor(59, 59), QColor(Qt::red));

    // Four times as wide as high: scaled with its proportions kept, it would be 60 by 15 and could
    // not cover both the top row and row 59 tested below.
    QPixmap wide(128, 32);
    wide.fill(Qt::green);
    app->Prefs_AppIcon = wide;
    // The window stays open and is told nothing of the new icon; the canvas has to pick it up when
    // it paints.
    const QImage icon = w->Canvas1->grab().toImage();
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::green)) << "neither cropped nor letter-boxed";
    EXPECT_EQ(icon.pixelColor(30, 59), QColor(Qt::green));
}
