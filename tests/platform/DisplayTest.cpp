// Whether windows can open, judged from the environment before Qt starts.
#include <gtest/gtest.h>

#include "platform/Display.h"

using ferrovane::platform::DisplayEnvironment;

// An empty platform passes with either display variable set. A named xcb needs the X display, so
// wayland-0 beside it does not help. Options after a colon do not change the outcome, as
// xcb:nograb shows, and the list xcb;offscreen passes without any display.
TEST(Display, AvailableOnlyWhenThePlatformHasWhatItNeeds)
{
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
    };
    const Case cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"xcb", "", "", false},
        {"xcb", "", "wayland-0", false},
        {"xcb", ":21", "", true},
        {"xcb:nograb", ":21", "", true},
        {"offscreen", "", "", true},
        {"minimal", "", "", true},
        {"vnc:size=800x600", "", "", true},
        {"xcb;offscreen", "", "", true},
        {"wayland", "", "", true}, // a compositor may be found without the variable: Qt judges
    };
    for (const Case& c : cases) {
        const DisplayEnvironment e{QString::fromLatin1(c.platform), QString::fromLatin1(c.display),
                                   QString::fromLatin1(c.wayland)};
        // The three inputs are streamed because the rows share this one line, so a failure would
        // not tell which row it came from.
        EXPECT_EQ(ferrovane::platform::displayAvailable(e), c.available)
            << c.platform << " / " << c.display << " / " << c.wayland;
    }
}

TEST(Display, ThePlatformArgumentWinsOverTheVariable)
{
    // The variable is set for the whole process, so the lines below rely on this value until it is
    // replaced.
    qputenv("QT_QPA_PLATFORM", "xcb");
    EXPECT_EQ(ferrovane::platform::displayEnvironment({"-platform", "offscreen"}).platform, "offscreen");
    EXPECT_EQ(ferrovane::platform::displayEnvironment({"--platform=minimal"}).platform, "minimal");
    EXPECT_EQ(ferrovane::platform::displayEnvironment({"-platform"}).platform, "xcb") << "no name follows";
    // The variable outlives this test, so it is left naming a platform that needs no display for
    // whatever runs later in the process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}
