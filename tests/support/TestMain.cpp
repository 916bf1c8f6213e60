// The main function of every test binary: a Qt application on the offscreen platform, the
// locale fixed to English (United States) and the time zone to UTC, so texts like "1,234" and
// log times are stable.
#include <cstdlib>
#include <ctime>

#include <QLocale>
#include <gtest/gtest.h>

#ifdef FERROVANE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "UTC", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RUN_ALL_TESTS();
}
