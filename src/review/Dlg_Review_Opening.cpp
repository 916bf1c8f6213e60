// Opening the review window: buttons fitted to their captions, the kept review restored, the
// owner data and the rating summary asked for; the remaining-characters counter and the
// anonymity switch.
#include "review/Dlg_Review.h"

#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/NumberFormat.h"
#include "base/TextUtils.h"
#include "platform/HttpClient.h"
#include "platform/ServiceUrl.h"
#include "settings/moReview_State.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "widgets/VedudizaHTMLLabel.h"

using ferrovane::text::nthField;

namespace {

constexpr qint64 kCounterLimit = 1024;
const QString kRatingPath = QStringLiteral("/store/get_rating_and_review_data.php?sku=12");
const QString kOwnerDataPath = QStringLiteral("/store/get_owner_data.php?sku=12");

// A button as wide as its caption and 20 points more, at least 100.
int fittedWidth(const QPushButton* button)
{
    // The 100 is a floor for short captions: one measuring 70 gives 90 and so 100, one measuring
    // 95 gives 115.
    const qint64 measured = moToolbox::Graph_GetTextSizeinPixels(button->text(), QStringLiteral("System"), 0,
                                                                 false);
    return int(std::max<qint64>(measured + 20, 100));
}

QString stars(int full)
{
    full = std::clamp(full, 0, 5);
    return QString(full, QChar(0x2605)) + QString(5 - full, QChar(0x2606));
}

// Bounds inclusive; what lies below 0 or between two rows gets five stars.
int starsForAverage(double average)
{
    // The average is compared unrounded: 3.49 gives three stars, 3.5 gives four, and anything
    // above 4.49 falls through to five.
    if (average >= 0 && average <= 1.49)
        return 1;
    if (average >= 1.5 && average <= 2.49)
        return 2;
    if (average >= 2.5 && average <= 3.49)
        return 3;
    if (average >= 3.5 && average <= 4.49)
        return 4;
    return 5;
}

// "#.0": no leading zero, one decimal, halves rounded up.
QString averageText(double average)
{
    // Rounds the magnitude in whole tenths and puts the sign back afterwards: 4.25 becomes 42.5,
    // then 43, and is shown as 4.3.
    const double tenths = std::floor(std::fabs(average) * 10 + 0.5);
    return ferrovane::formatNumber(std::copysign(tenths / 10, average), QStringLiteral("#.0"));
}

QString counterElement(const char* colour, const QString& text)
{
    return QStringLiteral("<font color=\"%1\" face=\"Arial, Helvetica, Verdana\" size=\"11\">")
               .arg(QLatin1String(colour))
           + text + QStringLiteral("</font>");
}

bool isSuccess(qint64 status)
{
    return status >= 200 && status <= 299;
}

} // namespace

void Dlg_Review::Event_Opening()
{
    // Submit is placed first because Cancel's position is derived from it. In a window 600 wide
    // with both buttons at 100, Submit starts at 480, 20 from the right edge, and Cancel at 359,
    // leaving a gap of 21.
    const int submitWidth = fittedWidth(PB_Submit);
    PB_Submit->setGeometry(width() - submitWidth - 20, PB_Submit->y(), submitWidth, PB_Submit->height());
    const int cancelWidth = fittedWidth(PB_Cancel);
    PB_Cancel->setGeometry(PB_Submit->x() - cancelWidth - 21, PB_Cancel->y(), cancelWidth,
                           PB_Cancel->height());

    ED_Title->setText(moReview::Review_Title);
    ED_Review->setPlainText(moReview::Review_Text);
    // The counter shows from the start, also for an empty review.
    ED_Review_TextChanged();

    // Send returns before the answer is in, so the form opens with the kept texts and the handlers
    // below fill in the rest when a reply comes. The 60 is a timeout in seconds.
    GetUserData->Send(QStringLiteral("GET"), ferrovane::platform::serviceUrl(kOwnerDataPath).toString(), 60);
    GetRatingData->Send(QStringLiteral("GET"), ferrovane::platform::serviceUrl(kRatingPath).toString(), 60);
}

void Dlg_Review::GetRatingData_ContentReceived(const QString& url, qint64 httpStatus,
                                               const QByteArray& content)
{
    Q_UNUSED(url);
    // An error page is no summary.
    if (!isSuccess(httpStatus))
        return;
    const QString body = QString::fromUtf8(content);
    // The body is read as semicolon-separated fields, average first and count second: 4.25;1 gives
    // 4.3 with four full stars and the caption for a single review. With a count of 0 the average
    // is ignored.
    const double average = ferrovane::text::leadingNumber(nthField(body, u";", 1));
    const qint64 count = qint64(std::trunc(ferrovane::text::leadingNumber(nthField(body, u";", 2))));
    if (count == 0) {
        ST_Rating->setText(stars(0));
        ST_RatingCount->setText(GenericStrings::kNoReviews());
    } else {
        ST_Rating->setText(averageText(average) + u' ' + stars(starsForAverage(average)));
        ST_RatingCount->setText(
            count == 1 ? GenericStrings::kOneReview()
                       : ferrovane::text::replaceFirst(
                           GenericStrings::kReviews(), u"%1",
                           ferrovane::formatNumber(double(count), QStringLiteral("###,###,###"))));
    }
    ST_Rating->setVisible(true);
    ST_RatingCount->setVisible(true);
}

void Dlg_Review::GetUserData_ContentReceived(const QString& url, qint64 httpStatus, const QByteArray& content)
{
    Q_UNUSED(url);
    // An error page would otherwise become the name and be posted with the review.
    if (!isSuccess(httpStatus))
        return;
    const QString body = QString::fromUtf8(content);
    // Fields 1 and 3 are used and the second is skipped; whatever the two boxes hold at that
    // moment is replaced.
    ED_Name->setText(nthField(body, u";", 1));
    ED_Email->setText(nthField(body, u";", 3));
}

void Dlg_Review::ED_Review_TextChanged()
{
    // Counts code points, not QString's UTF-16 units, so an emoji stored as a surrogate pair costs
    // one. Nothing is cut off here: 1030 characters show -6, and the number changes colour from 0
    // downwards.
    const qint64 remaining = kCounterLimit - qint64(ED_Review->toPlainText().toUcs4().size());
    const QString texts = GenericStrings::kCharactersRemaining();
    // The catalogue text is split around its %1 so that the number can take a colour of its own
    // while the translation decides where it stands.
    const QString before = nthField(texts, u"%1", 1);
    const QString after = nthField(texts, u"%1", 2);
    GL_CharCount->setText(counterElement("#717980", before)
                          + counterElement(remaining > 0 ? "#003DB8" : "#C83400", QString::number(remaining))
                          + counterElement("#717980", after));
}

void Dlg_Review::CK_Anonymous_ValueChanged()
{
    const bool anonymous = CK_Anonymous->isChecked();
    // Disabling leaves both texts in place, so unticking makes them editable again, with the focus
    // on the name.
    ED_Name->setEnabled(!anonymous);
    ED_Email->setEnabled(!anonymous);
    if (!anonymous)
        ED_Name->setFocus();
}
