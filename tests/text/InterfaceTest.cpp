#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/AlertPresenter.h"
#include "platform/Screens.h"
#include "text/moToolbox.h"

using namespace ferrovane::platform;

namespace {

class Alert : public ::testing::Test {
protected:
    qint64 show(qint64 icon, bool cancelVisible = true, bool alternateVisible = true, bool beep = false)
    {
        return moToolbox::Interface_ShowAlert(
            icon, QStringLiteral("Title"), QStringLiteral("Message <b>x</b>"), QStringLiteral("Explanation"),
            QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Other"), cancelVisible,
            alternateVisible, nullptr, beep);
    }
    ScriptedAlertPresenter presenter;
    ScopedSeam<AlertPresenter> seam{presenter};
};

} // namespace

TEST_F(Alert, ReturnsOneZeroAndTwoForItsThreeButtons)
{
    presenter.answers = {AlertAnswer::Action, AlertAnswer::Cancel, AlertAnswer::Alternate};
    EXPECT_EQ(show(3), 1);
    EXPECT_EQ(show(3), 0);
    EXPECT_EQ(show(3), 2);
    // A dialog that ends without one of its buttons counts as cancelled (the script is used up).
    EXPECT_EQ(show(3), 0);
}

TEST_F(Alert, HandsItsTextsButtonsAndBeepToThePresenter)
{
    show(2, false, false, true);
    ASSERT_EQ(presenter.shown.size(), 1u);
    const AlertRequest& r = presenter.shown[0];
    EXPECT_EQ(r.title, QStringLiteral("Title"));
    EXPECT_EQ(r.message, QStringLiteral("Message <b>x</b>"));
    EXPECT_EQ(r.explanation, QStringLiteral("Explanation"));
    EXPECT_EQ(r.actionCaption, QStringLiteral("OK"));
    EXPECT_EQ(r.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(r.alternateCaption, QStringLiteral("Other"));
    EXPECT_FALSE(r.cancelVisible);
    EXPECT_FALSE(r.alternateVisible);
    EXPECT_TRUE(r.beep);
}

TEST_F(Alert, IconCodes)
{
    const std::pair<qint64, AlertIcon> cases[] = {
        {0, AlertIcon::Note},     {1, AlertIcon::Caution}, {2, AlertIcon::Stop},
        {3, AlertIcon::Question}, {4, AlertIcon::None},    {-1, AlertIcon::None},
    };
    for (const auto& [code, icon] : cases) {
        show(code);
        EXPECT_EQ(presenter.shown.back().icon, icon) << code;
    }
}

namespace {

// A main screen with a 25-pixel menu bar, and a second screen to its right with a 30-pixel
// menu bar and a 60-pixel dock on its left side.
FixedScreens twoScreens()
{
    return {{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)},
            {QRect(1920, 0, 1280, 1024), QRect(1980, 30, 1220, 994)}};
}

} // namespace

TEST(Screens, APointLiesOnTheFirstScreenWhoseTestItPasses)
{
    FixedScreens screens = twoScreens();
    ScopedSeam<Screens> seam(screens);
    struct Case {
        qint64 x, y, screen;
    };
    const Case cases[] = {
        {500, 500, 0},
        {2500, 500, 1},
        // Lower bounds are the free area's edges, inclusive.
        {1980, 30, 1},
        {1979, 500, 0},
        {2500, 29, 0},
        // Upper bounds are the screen's left and top plus the free width and height, exclusive:
        // a band as tall as the menu bar at the bottom and as wide as the dock at the right
        // does not count.
        {3139, 993, 1},
        {3140, 500, 0},
        {2500, 994, 0},
        {3199, 1023, 0},
        // No screen.
        {-10, -10, 0},
        {10000, 10000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moToolbox::Screen_Which(c.x, c.y), c.screen) << c.x << "," << c.y;
}

TEST(Screens, ValidCoordinatesRaiseACornerOnNoScreenToTheMainScreensFreeArea)
{
    FixedScreens screens = twoScreens();
    ScopedSeam<Screens> seam(screens);
    struct Case {
        qint64 left, top;
        bool valid;
        qint64 newLeft, newTop;
    };
    const Case cases[] = {
        {2000, 100, true, 2000, 100},
        {-5000, -5000, true, 0, 25},
        {100, 10, true, 100, 25},
        {10000, 10000, false, 10000, 10000},
        // Raised against the main screen, and still on none: the raise stays.
        {2000, 10, false, 2000, 25},
    };
    for (const Case& c : cases) {
        qint64 left = c.left;
        qint64 top = c.top;
        EXPECT_EQ(moToolbox::Screen_ValidCoordinates(left, top), c.valid) << c.left << "," << c.top;
        EXPECT_EQ(left, c.newLeft) << c.left << "," << c.top;
        EXPECT_EQ(top, c.newTop) << c.left << "," << c.top;
    }

    FixedScreens none;
    ScopedSeam<Screens> noScreens(none);
    qint64 left = 5;
    qint64 top = 5;
    EXPECT_FALSE(moToolbox::Screen_ValidCoordinates(left, top));
    EXPECT_EQ(left, 5);
}

TEST(TextWidth, MeasuresInTheNamedFontAndSize)
{
    const QString family = QGuiApplication::font().family();
    const qint64 size = qint64(QGuiApplication::font().pointSizeF());
    const QString text = QStringLiteral("Simultaneous Connections:");
    EXPECT_EQ(moToolbox::Graph_GetTextSizeinPixels(QString(), family, 12, false), 0);
    const qint64 normal = moToolbox::Graph_GetTextSizeinPixels(text, family, 12, false);
    EXPECT_GT(normal, 0);
    EXPECT_GT(moToolbox::Graph_GetTextSizeinPixels(text, family, 24, false), normal);
    EXPECT_GE(moToolbox::Graph_GetTextSizeinPixels(text, family, 12, true), normal);
    // Size 0 and the names "" and "System" stand for the application's font.
    EXPECT_EQ(moToolbox::Graph_GetTextSizeinPixels(text, family, 0, false),
              moToolbox::Graph_GetTextSizeinPixels(text, family, size, false));
    EXPECT_EQ(moToolbox::Graph_GetTextSizeinPixels(text, QStringLiteral("System"), 0, false),
              moToolbox::Graph_GetTextSizeinPixels(text, family, 0, false));
    EXPECT_EQ(moToolbox::Graph_GetTextSizeinPixels(text, QString(), 0, false),
              moToolbox::Graph_GetTextSizeinPixels(text, family, 0, false));
}
