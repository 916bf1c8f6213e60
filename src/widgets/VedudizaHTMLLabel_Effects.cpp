// Picture effects of the HTML label's class: blurring, resizing, a picture masked by itself, and
// averages of numbers and colours. The label's own drawing uses none of them.
#include "widgets/VedudizaHTMLLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

using ferrovane::widgets::MaskedPicture;
using ferrovane::widgets::PicturePtr;
using ferrovane::widgets::screenDepth;

namespace {

// As a mask, 0x7F (127) gives an opacity of 128 / 255, just over one half.
const QColor kMidGrey(0x7F, 0x7F, 0x7F);

// The constructor throws for a side of 0 or less, so computed sizes must be checked before they
// come here.
PicturePtr newPicture(int width, int height, int depth)
{
    return std::make_shared<MaskedPicture>(width, height, depth);
}

// The source's mask is applied while drawing and not carried over: on a new target, what the mask
// hides shows as white.
void drawStretched(MaskedPicture& target, const MaskedPicture& source)
{
    target.drawPicture(source, 0, 0, target.width(), target.height(), 0, 0, source.width(), source.height());
}

// A picture of source's size whose mask is mid grey all over.
PicturePtr halfTransparent(const MaskedPicture& source)
{
    PicturePtr picture = newPicture(source.width(), source.height(), screenDepth());
    picture->mask(true)->fillRectangle(kMidGrey, 0, 0, picture->width(), picture->height());
    return picture;
}

} // namespace

// Blurs by laying half-transparent, shifted copies of the picture over itself. With scaleMode
// above 0 and a radius above 1 it first shrinks the picture, blurs that with smaller radii and
// enlarges it again; those inner calls pass scaleMode 0 and so go no deeper. The work is done on a
// copy, but a radius of 0 hands back source itself.
PicturePtr VedudizaHTMLLabel::Blur(const PicturePtr& source, qint64 radius, qint64 scaleMode,
                                   qint64 axisShifts, bool blendOriginal)
{
    if (radius == 0)
        return source;
    if (!source)
        return nullptr;
    const int width = source->width();
    const int height = source->height();
    PicturePtr working = newPicture(width, height, screenDepth());
    working->drawPicture(*source, 0, 0);

    if (scaleMode > 0 && radius > 1) {
        // For radius 10, 4 is taken off and keep is 6. Mode 2 then blurs by 3 at the small size
        // and by 4 after the first enlargement; mode 1 blurs by 6 at half size and by 1 at full
        // size.
        const qint64 keep = radius - qint64(std::lround(double(radius) * 0.4));
        if (scaleMode == 2 && radius > 5) {
            working = Resize(working, 25);
            working = Blur(working, qint64(std::trunc(double(keep) * 0.5)), 0, axisShifts, false);
            working = Resize(working, 200);
            working = Blur(working, qint64(std::trunc(std::max(double(radius) * 0.4, 1.0))), 0, axisShifts,
                           false);
            // The exact size is named because the percentages lose pixels on the way: a width of
            // 101 goes to 25, then to 50.
            working = Resize(working, width, height, 0);
        } else {
            // Mode 2 with a radius of 2 to 5 comes here as well, but without the closing blur of
            // mode 1.
            working = Resize(working, 50);
            working = Blur(working, keep, 0, axisShifts, false);
            working = Resize(working, width, height, 0);
            if (scaleMode == 1)
                working = Blur(working, 1, 0, axisShifts, false);
        }
        if (blendOriginal) {
            // The mid grey mask puts the original over the blurred picture at about half strength.
            PicturePtr overlay = halfTransparent(*source);
            overlay->drawPicture(*source, 0, 0);
            working->drawPicture(*overlay, 0, 0);
        }
        return working;
    }

    // Drawing into shift changes its colours only, so its mid grey mask lasts through the whole
    // loop.
    PicturePtr shift = halfTransparent(*source);
    // Distances run from the largest down to 1 with four shifts each, so radius 3 makes 12 blends.
    // A negative radius counts by its size, though it never takes the shrinking path above.
    for (qint64 n = qint64(std::llabs(radius)); n >= 1; --n) {
        const int d = int(n);
        const QPoint axes[] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
        const QPoint diagonals[] = {{-d, -d}, {-d, d}, {d, d}, {d, -d}};
        for (const QPoint offset : axisShifts != 0 ? axes : diagonals) {
            // shift is refreshed from working before each offset, so every blend builds on the one
            // before. Pixels that the shifted copy does not cover keep their colours.
            shift->drawPicture(*working, 0, 0);
            working->drawPicture(*shift, offset.x(), offset.y());
        }
    }
    if (blendOriginal) {
        shift->drawPicture(*source, 0, 0);
        working->drawPicture(*shift, 0, 0);
    }
    return working;
}

PicturePtr VedudizaHTMLLabel::Resize(const PicturePtr& source, qint64 percent)
{
    return Resize(source, percent, 0);
}

PicturePtr VedudizaHTMLLabel::Resize(const PicturePtr& source, qint64 percent, qint64 scaling)
{
    // At 100 percent, as for a size that truncates to 0, the caller gets the same shared picture
    // and not a copy.
    if (!source || percent == 100)
        return source;
    const double factor = double(percent) / 100;
    const double scaledWidth = source->width() * factor;
    const double scaledHeight = source->height() * factor;
    // No picture has a side of 0 or less: such a size leaves the source as it is.
    const int targetWidth = int(std::trunc(scaledWidth));
    const int targetHeight = int(std::trunc(scaledHeight));
    if (targetWidth <= 0 || targetHeight <= 0)
        return source;
    PicturePtr target = newPicture(targetWidth, targetHeight, 32);
    // The steps come from the truncated size, not from percent: width 101 at 50 percent gives 50
    // columns and a step of 2.02, so the last column, 49, reads trunc(98.98) = 98.
    const double rx = double(source->width()) / targetWidth;
    const double ry = double(source->height()) / targetHeight;

    if (scaling == 2) {
        // Enlarging blurs the stretched result, while reducing blurs the source before it is
        // shrunk. Blur calls Resize with scaling 0 at most, so the two do not call each other
        // without end. Below 26 percent the radius is 2 and the blur works at half size; from 26
        // up it is 1 and goes straight to the shifts.
        if (percent > 100) {
            drawStretched(*target, *source);
            target->drawPicture(*Blur(target, 1, 1, 1, false), 0, 0);
        } else {
            drawStretched(*target, *Blur(source, percent < 26 ? 2 : 1, percent < 26 ? 2 : 1, 1, false));
        }
    } else if (scaling == 1 && percent < 100) {
        // Rows first, inside the source itself: every row read lies at or below the one written.
        QImage& rows = source->image();
        const qsizetype rowBytes = rows.bytesPerLine();
        for (int y = 0; y < targetHeight; ++y) {
            // Going downwards matters. From 8 rows to 4, row 2 is copied to 1 before row 4 is
            // copied to 2; in reverse order row 1 would receive row 4.
            const int from = std::min(int(std::trunc(y * ry)), rows.height() - 1);
            if (from != y)
                std::copy_n(rows.constScanLine(from), rowBytes, rows.scanLine(y));
        }
        // The top targetHeight rows now hold the chosen rows, so only the columns are left to
        // pick.
        for (int y = 0; y < targetHeight; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(target->image().scanLine(y));
            for (int x = 0; x < targetWidth; ++x)
                out[x] = in[std::min(int(std::trunc(x * rx)), rows.width() - 1)];
        }
    } else if (scaling == 3 && percent < 100) {
        // Picks the same pixels as the branch above but only reads source; the const image() also
        // keeps its uniform grey record. Raw colours are copied, so source's mask plays no part.
        const QImage& pixels = std::as_const(*source).image();
        for (int y = 0; y < targetHeight; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(
                pixels.constScanLine(std::min(int(std::trunc(y * ry)), pixels.height() - 1)));
            QRgb* out = reinterpret_cast<QRgb*>(target->image().scanLine(y));
            for (int x = 0; x < targetWidth; ++x)
                out[x] = in[std::min(int(std::trunc(x * rx)), pixels.width() - 1)];
        }
    } else {
        // Scaling 1 and 3 also end here when enlarging.
        drawStretched(*target, *source);
    }
    return target;
}

PicturePtr VedudizaHTMLLabel::Resize(const PicturePtr& source, qint64 width, qint64 height, qint64 sizeMode)
{
    if (!source)
        return nullptr;
    qint64 newWidth = 0;
    qint64 newHeight = 0;
    // Mode 0 takes width and height as pixels, mode 1 as percentages and mode 2 as a box to fit
    // into. Modes not listed leave 0 by 0, for which the check below returns source.
    switch (sizeMode) {
    case 0:
        newWidth = width;
        newHeight = height;
        break;
    case 1:
        newWidth = qint64(std::trunc(source->width() * (double(width) / 100)));
        newHeight = qint64(std::trunc(source->height() * (double(height) / 100)));
        break;
    case 2:
        // A negative target would never settle.
        if (width < 0 || height < 0)
            return source;
        newWidth = source->width();
        newHeight = source->height();
        // Each pass scales both sides by the ratio that makes one side fit, width first. 400 by
        // 200 into 100 by 25 becomes 100 by 50, then 50 by 25. A picture that already fits is not
        // enlarged, and a box side of 0 brings both sides to 0.
        while (width < newWidth || height < newHeight) {
            const double ratio = width < newWidth ? double(width) / double(newWidth)
                                                  : double(height) / double(newHeight);
            newWidth = qint64(std::trunc(double(newWidth) * ratio));
            newHeight = qint64(std::trunc(double(newHeight) * ratio));
        }
        break;
    case 4:
        return nullptr;
    default:
        break;
    }
    if (newWidth <= 0 || newHeight <= 0)
        return source;
    PicturePtr target = newPicture(int(newWidth), int(newHeight), 32);
    drawStretched(*target, *source);
    return target;
}

PicturePtr VedudizaHTMLLabel::MaskOfMask(const PicturePtr& source)
{
    if (!source)
        return nullptr;
    // The source supplies both the colours and the mask, so its brightness decides what shows:
    // black parts stay opaque and white parts become transparent.
    PicturePtr picture = newPicture(source->width(), source->height(), screenDepth());
    picture->drawPicture(*source, 0, 0);
    picture->mask(true)->drawPicture(*source, 0, 0);
    return picture;
}

qint64 VedudizaHTMLLabel::Average(const QList<qint64>& values)
{
    if (values.isEmpty())
        return 0;
    qint64 sum = 0;
    for (const qint64 v : values)
        sum += v;
    // The fraction is cut towards zero: 2 and 5 give 3, -2 and -5 give -3.
    return qint64(std::trunc(double(sum) / double(values.size())));
}

QColor VedudizaHTMLLabel::AverageColors(const QList<QColor>& colors)
{
    if (colors.isEmpty())
        return QColor(0, 0, 0);
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;
    for (const QColor& c : colors) {
        red += c.red();
        green += c.green();
        blue += c.blue();
    }
    // Each channel is averaged on its own and cut to a whole number, so reds of 10 and 15 give 12.
    // Alpha is not read, and the result is opaque.
    const double n = double(colors.size());
    return QColor(int(std::trunc(double(red) / n)), int(std::trunc(double(green) / n)),
                  int(std::trunc(double(blue) / n)));
}
