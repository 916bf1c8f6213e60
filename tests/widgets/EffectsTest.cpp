// The picture effects: what they hand back (the very source, none or a new picture), the sizes
// they compute, where they write, and the averages.
#include <gtest/gtest.h>

#include "widgets/MaskedPicture.h"
#include "widgets/VedudizaHTMLLabel.h"

using ferrovane::widgets::MaskedPicture;
using ferrovane::widgets::PicturePtr;
using L = VedudizaHTMLLabel;

namespace {

// Runs the picture functions of VedudizaHTMLLabel on small pictures drawn by the helpers here and
// checks size, single pixels and masks. Results are shared pointers, so comparing two of them asks
// whether they are the same object, not whether they look alike; contents are compared through
// pixel() or image(). That difference matters throughout, because a function may hand back its
// source, nothing or a new picture. Strip scaling also writes into its source, so a picture used
// for it no longer holds its first drawing.
PicturePtr picture(int w, int h, QColor colour = Qt::white)
{
    auto p = std::make_shared<MaskedPicture>(w, h, 32);
    p->fillRectangle(colour, 0, 0, w, h);
    return p;
}

// A picture whose rows are red, green, blue, black, ... from the top.
PicturePtr striped(int w, int h)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::black};
    PicturePtr p = picture(w, h);
    for (int y = 0; y < h; ++y)
        p->fillRectangle(colours[y % 4], 0, y, w, 1);
    return p;
}

// No picture gives an invalid size, which equals none of the expected ones, so a missing result
// fails the comparison instead of crashing.
QSize sizeOf(const PicturePtr& p)
{
    return p ? QSize(p->width(), p->height()) : QSize();
}

} // namespace

TEST(HtmlLabelEffects, OperationsHandBackTheirSourceOrNone)
{
    const PicturePtr source = picture(10, 10);
    // With a radius of 0 the source itself comes back, even though blending is asked for.
    EXPECT_EQ(L::Blur(source, 0, 2, 0, true), source);
    EXPECT_EQ(L::Blur(nullptr, 0, 0, 0, false), nullptr);
    EXPECT_EQ(L::Blur(nullptr, 2, 0, 0, false), nullptr);
    for (const qint64 scaling : {0, 1, 2, 3}) {
        EXPECT_EQ(L::Resize(source, 100, scaling), source) << scaling;
        EXPECT_EQ(L::Resize(source, 0, scaling), source) << scaling;
        // 5 percent of 10 pixels is half a pixel, which leaves no side to draw, so the source is
        // returned.
        EXPECT_EQ(L::Resize(source, 5, scaling), source) << "a side below one pixel, scaling " << scaling;
        EXPECT_EQ(L::Resize(source, -50, scaling), source) << scaling;
    }
    EXPECT_EQ(L::Resize(nullptr, 50), nullptr);
    EXPECT_EQ(L::Resize(source, 0, 0, 0), source);
    // Modes 3 and 5 hand back the source, but 4 gives no picture at all, so a caller passing 4 has
    // to expect null.
    EXPECT_EQ(L::Resize(source, 20, 20, 3), source);
    EXPECT_EQ(L::Resize(source, 20, 20, 5), source);
    EXPECT_EQ(L::Resize(source, 20, 20, 4), nullptr);
    EXPECT_EQ(L::Resize(source, -5, 20, 2), source) << "a negative fit target";
    EXPECT_EQ(L::Resize(source, 0, 20, 2), source) << "a fit to no width";
    EXPECT_EQ(L::Resize(nullptr, 20, 20, 0), nullptr);
    EXPECT_EQ(L::MaskOfMask(nullptr), nullptr);
}

TEST(HtmlLabelEffects, ResizeSizes)
{
    struct Case {
        QSize source;
        qint64 a;
        qint64 b;
        qint64 mode; // -1: by percent a
        QSize result;
    };
    // Sides are cut, not rounded: half of 33 gives 16, and 29 percent of 100 gives 28 because 0.29
    // times 100 falls just short of 29 in binary floating point. Mode 0 takes a and b as pixels
    // and mode 1 as a percentage for each side, so 120 x 80 at 50 and 200 gives 60 x 160. Mode 2
    // fits inside the box with one factor, here 0.5 for 300 x 200 in 150 x 150, and does not
    // enlarge 100 x 100 to 200.
    const Case cases[] = {
        {QSize(100, 100), 29, 0, -1, QSize(28, 28)},     {QSize(33, 33), 50, 0, -1, QSize(16, 16)},
        {QSize(10, 4), 250, 0, -1, QSize(25, 10)},       {QSize(300, 200), 150, 150, 2, QSize(150, 100)},
        {QSize(200, 300), 150, 150, 2, QSize(100, 150)}, {QSize(100, 100), 200, 200, 2, QSize(100, 100)},
        {QSize(120, 80), 50, 200, 1, QSize(60, 160)},    {QSize(120, 80), 7, 9, 0, QSize(7, 9)},
    };
    for (const Case& c : cases) {
        const PicturePtr source = picture(c.source.width(), c.source.height());
        const PicturePtr result = c.mode < 0 ? L::Resize(source, c.a) : L::Resize(source, c.a, c.b, c.mode);
        EXPECT_EQ(sizeOf(result), c.result) << c.source.width() << "x" << c.source.height() << " " << c.a;
        // Holds even for the row whose size stays 100 x 100: a fit that changes nothing still
        // makes a copy.
        EXPECT_NE(result, source) << "a new picture";
    }
}

TEST(HtmlLabelEffects, StripScalingWorksInsideTheSourceAndPixelScalingDoesNot)
{
    const PicturePtr strips = striped(4, 8);
    const PicturePtr byStrips = L::Resize(strips, 50, 1);
    ASSERT_EQ(sizeOf(byStrips), QSize(2, 4));
    // Rows 0, 2, 4, 6 are kept: red, blue, red, blue.
    EXPECT_EQ(byStrips->pixel(1, 1), QColor(Qt::blue));
    // Row 2 of the result is row 4 of the source, where the four colours start over with red.
    EXPECT_EQ(byStrips->pixel(0, 2), QColor(Qt::red));
    EXPECT_EQ(strips->pixel(0, 1), QColor(Qt::blue)) << "the source's first rows hold the reduced picture";
    // The result has four rows, so only rows 0 to 3 of the source are overwritten; row 5 keeps its
    // green.
    EXPECT_EQ(strips->pixel(0, 5), QColor(Qt::green)) << "rows past them stay";

    // A fresh picture is needed, as the first one has been partly overwritten.
    const PicturePtr pixels = striped(4, 8);
    const PicturePtr byPixels = L::Resize(pixels, 50, 3);
    EXPECT_EQ(byPixels->pixel(1, 1), QColor(Qt::blue));
    EXPECT_EQ(byPixels->pixel(1, 3), QColor(Qt::blue));
    EXPECT_EQ(pixels->pixel(0, 1), QColor(Qt::green)) << "the source is unchanged";
}

TEST(HtmlLabelEffects, BlurKeepsTheSizeAndSpreadsOnEveryRoute)
{
    struct Case {
        qint64 radius;
        qint64 scaleMode;
    };
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{3, 1}, Case{3, 2}, Case{10, 2}, Case{-3, 2}}) {
        PicturePtr dot = picture(101, 81);
        // The dot covers columns 48 to 51 and rows 38 to 41, so (49, 39) lies inside it and (47,
        // 39) is the first pixel to its left.
        dot->fillRectangle(Qt::black, 48, 38, 4, 4);
        const PicturePtr blurred = L::Blur(dot, c.radius, c.scaleMode, 0, false);
        ASSERT_NE(blurred, dot);
        EXPECT_EQ(sizeOf(blurred), QSize(101, 81)) << c.radius << "/" << c.scaleMode;
        const int centre = blurred->pixel(49, 39).red();
        EXPECT_GT(centre, 0) << "the dot is lighter";
        EXPECT_LT(centre, 255);
        EXPECT_LT(blurred->pixel(47, 39).red(), 255) << "and has spread";
        // Far from the dot only the mixing's rounding shows.
        EXPECT_GE(blurred->pixel(0, 0).red(), 250) << c.radius << "/" << c.scaleMode;
        EXPECT_EQ(blurred->mask(), nullptr);
    }
    PicturePtr dot = picture(20, 20);
    dot->fillRectangle(Qt::black, 9, 9, 2, 2);
    // A negative radius gives the same pixels as its positive value without scaling, whatever
    // scale mode was asked for here. The next line shows the same for a radius of 1, where scale
    // mode 2 makes no difference.
    EXPECT_EQ(L::Blur(dot, -3, 2, 1, false)->image(), L::Blur(dot, 3, 0, 1, false)->image());
    EXPECT_EQ(L::Blur(dot, 1, 2, 0, false)->image(), L::Blur(dot, 1, 0, 0, false)->image());
    EXPECT_NE(L::Blur(dot, 1, 0, 1, false)->image(), L::Blur(dot, 1, 0, 0, false)->image())
        << "axis and diagonal shifts differ";
    // Blending lays the sharp source back over the result.
    EXPECT_LT(L::Blur(dot, 2, 0, 0, true)->pixel(9, 9).red(),
              L::Blur(dot, 2, 0, 0, false)->pixel(9, 9).red());
    EXPECT_LT(L::Blur(dot, 2, 1, 0, true)->pixel(9, 9).red(),
              L::Blur(dot, 2, 1, 0, false)->pixel(9, 9).red());
}

TEST(HtmlLabelEffects, MasksMixAboutHalfAndMaskOfMaskUsesTheSourcesGreys)
{
    PicturePtr half = picture(4, 4, Qt::black);
    // mask(true) creates the mask. A darker mask is more opaque, so 0x7F, 127 of 255, lets about
    // half the white show through the black: roughly 127, with 2 allowed for rounding.
    half->mask(true)->fillRectangle(QColor(0x7F, 0x7F, 0x7F), 0, 0, 4, 4);
    PicturePtr white = picture(4, 4);
    white->drawPicture(*half, 0, 0);
    EXPECT_NEAR(white->pixel(1, 1).red(), 127, 2);

    PicturePtr grey = picture(2, 1, QColor(0x40, 0x40, 0x40));
    grey->fillRectangle(Qt::white, 1, 0, 1, 1);
    const PicturePtr masked = L::MaskOfMask(grey);
    // Fatal, because the mask is dereferenced below.
    ASSERT_NE(masked->mask(), nullptr);
    EXPECT_EQ(masked->pixel(0, 0), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(masked->mask()->pixel(0, 0), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(masked->mask()->pixel(1, 0), QColor(Qt::white)) << "white in the source is transparent";
    EXPECT_EQ(grey->mask(), nullptr) << "the source gets no mask";
}

TEST(HtmlLabelEffects, Averages)
{
    EXPECT_EQ(L::Average({1, 2}), 1);
    // The mean of -1.5 is cut towards zero, giving -1 and not -2.
    EXPECT_EQ(L::Average({-1, -2}), -1);
    EXPECT_EQ(L::Average({7}), 7);
    EXPECT_EQ(L::Average({}), 0);
    // Each channel is cut like the plain average, so 255 and 0 give 127. The alpha of 10 plays no
    // part: the result is opaque.
    const QColor mixed = L::AverageColors({QColor(255, 0, 0, 10), QColor(0, 0, 255)});
    EXPECT_EQ(mixed, QColor(127, 0, 127));
    EXPECT_EQ(mixed.alpha(), 255);
    // An empty list gives black, just as the empty average above gives 0, so neither divides by
    // zero.
    EXPECT_EQ(L::AverageColors({}), QColor(0, 0, 0));
}
