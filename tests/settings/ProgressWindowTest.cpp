/*
 * Checks the widget behind the progress display, from its text, bar and size to its closing, and
 * that installing the widget services makes it the display the program uses.
 */
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

#include "platform/widgets/MessageBoxPresenter.h"
#include "platform/widgets/ProgressWindow.h"

using namespace ferrovane::platform;

TEST(ProgressWindow, ShowsTheTextAndBarAndClosesForGood)
{
    ProgressWindow progress;
    progress.show(QStringLiteral("Updating Preferences..."), 1, 4);
    QWidget* window = progress.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(window->size(), QSize(400, 64));
    // Without a close button the user cannot dismiss the window while work is running.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("ST_Status"))->text(), QStringLiteral("Updating Preferences..."));
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->value(), 1);
    progress.setValue(3);
    EXPECT_EQ(bar->value(), 3);
    progress.close();
    EXPECT_EQ(progress.window(), nullptr);
    // The window is gone by now, so bar must not be used any more; a late value or a second close
    // has to be harmless.
    progress.setValue(4);
    progress.close();
}

TEST(ProgressWindow, IsTheProgressDisplayOnceWidgetServicesAreInstalled)
{
    installWidgetServices();
    EXPECT_NE(dynamic_cast<ProgressWindow*>(&progressIndicator()), nullptr);
}
