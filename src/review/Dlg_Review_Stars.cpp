// The application icon and the five stars: a preview in blue follows the pointer until a click
// fixes the rating.
#include "review/Dlg_Review.h"

#include <QPainter>

#include "app/Main.h"
#include "app/Pictures.h"
#include "platform/widgets/Canvas.h"

namespace {

// The whole picture stretched to the canvas, whatever its size and proportions.
void drawStretched(QPainter& painter, const QWidget& canvas, const QPixmap& picture)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(0, 0, canvas.width(), canvas.height()), picture, QRectF(picture.rect()));
}

} // namespace

void Dlg_Review::Canvas1_Paint(QPainter& g)
{
    const QPixmap& icon = App().Prefs_AppIcon;
    drawStretched(g, *Canvas1, icon.isNull() ? Icon_App_Default() : icon);
}

void Dlg_Review::CV_Star_Paint(qint64 n, QPainter& g)
{
    const QPixmap& picture = Status_FinalRating >= n ? Icon_Star_Rating_on()
                             : Status_FinalRating == 0 && Status_PreSelected_Rating >= n
                                 ? Icon_Star_Rating_blue()
                                 : Icon_Star_Rating_off();
    drawStretched(g, *star(n), picture);
}

void Dlg_Review::CV_Star_MouseEnter(qint64 n)
{
    if (Status_FinalRating != 0)
        return;
    Status_PreSelected_Rating = n;
    refreshStars();
}

bool Dlg_Review::CV_Star_MouseDown(qint64 n)
{
    Status_FinalRating = n;
    EnableSubmitButton();
    refreshStars();
    return false;
}

void Dlg_Review::refreshStars()
{
    for (qint64 n = 1; n <= 5; ++n)
        star(n)->update();
}
