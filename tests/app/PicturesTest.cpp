// The picture accessors: one load per run and one shared object, missing pictures asked for
// again, and every picture shipped in the resources at the size it is shown.
#include <functional>
#include <map>
#include <set>

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "app/Pictures.h"

namespace {

using ferrovane::PictureLoader;

// Answers with a small red picture, or a null one for a name in missing, and counts the requests
// by name. Each successful load makes a new pixmap with its own cache key, so a second load would
// be noticed.
class CountingLoader : public PictureLoader {
public:
    QPixmap load(const QString& name) override
    {
        // Counted before the missing check, so failed requests are counted too.
        ++asked[name];
        if (missing.count(name))
            return {};
        QPixmap picture(4, 4);
        // A new QPixmap has undefined contents until it is filled.
        picture.fill(Qt::red);
        return picture;
    }
    std::map<QString, int> asked;
    std::set<QString> missing;
};

class PictureAccessors : public ::testing::Test {
protected:
    // Loaded pictures outlast a test. Forgetting them before and after keeps the fake loader's red
    // squares out of the tests that read the real resources, and the other way round.
    PictureAccessors() { ferrovane::testing::forgetLoadedPictures(); }
    ~PictureAccessors() override { ferrovane::testing::forgetLoadedPictures(); }
};

class PictureAccessorsWithFakeLoader : public PictureAccessors {
protected:
    // Declared before the seam that refers to it, so the seam is gone before the loader is
    // destroyed.
    CountingLoader loader;
    ferrovane::platform::ScopedSeam<PictureLoader> seam{loader};
};

TEST_F(PictureAccessorsWithFakeLoader, FirstCallLoadsByNameAndLaterCallsShareThatObject)
{
    const QPixmap& first = Btn_Prefs();
    const QPixmap& second = Btn_Prefs();
    ASSERT_FALSE(first.isNull());
    // Equal addresses show one shared object; the equal cache keys below show that its contents
    // were not replaced.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    // Comparing the whole map also proves that no other name was asked for.
    EXPECT_EQ(loader.asked, (std::map<QString, int>{{QStringLiteral("Btn_Prefs"), 1}}));
}

TEST_F(PictureAccessorsWithFakeLoader, MissingPictureIsNoneAndAskedForAgainUntilItLoads)
{
    // A null result must not be kept. The two failing calls count 2, the first call after the
    // clear makes 3, and the later ones share that picture, so the count stays at 3.
    loader.missing.insert(QStringLiteral("IconStop"));
    EXPECT_TRUE(IconStop().isNull());
    EXPECT_TRUE(IconStop().isNull());
    EXPECT_EQ(loader.asked[QStringLiteral("IconStop")], 2);

    loader.missing.clear();
    const qint64 key = IconStop().cacheKey();
    EXPECT_FALSE(IconStop().isNull());
    EXPECT_EQ(IconStop().cacheKey(), key);
    EXPECT_EQ(loader.asked[QStringLiteral("IconStop")], 3);
}

// Ties an accessor to the base name of its resource files and to the size in device-independent
// pixels.
struct Shipped {
    const char* name;
    const QPixmap& (*accessor)();
    QSize size;
};

// These two must stay above kPictures, which copies them: namespace-scope objects in one file are
// initialized in order.
const QSize kToolbar(32, 32);
const QSize kSmall(16, 16);

const Shipped kPictures[] = {
    {"Icon_App_128x128", Icon_App_128x128, {128, 128}},
    {"Icon_App_Default", Icon_App_Default, {128, 128}},
    {"LogoTalvenor", LogoTalvenor, {90, 20}},
    {"LogoTalvenor_Inverted", LogoTalvenor_Inverted, {90, 20}},
    {"Btn_small_others", Btn_small_others, {26, 18}},
    {"Icon_Menu_License_Show", Icon_Menu_License_Show, kSmall},
    {"Icon_Menu_License_ResetPrefs", Icon_Menu_License_ResetPrefs, kSmall},
    {"Btn_Run_Blue", Btn_Run_Blue, kToolbar},
    {"Btn_Pause_Orange", Btn_Pause_Orange, kToolbar},
    {"Btn_Stop_Red", Btn_Stop_Red, kToolbar},
    {"Btn_Document_LightBlue", Btn_Document_LightBlue, kToolbar},
    {"Btn_Reset_Blue", Btn_Reset_Blue, kToolbar},
    {"Btn_Export_Green", Btn_Export_Green, kToolbar},
    {"Btn_Support_Blue", Btn_Support_Blue, kToolbar},
    {"Btn_Prefs", Btn_Prefs, kToolbar},
    {"Btn_Duplicate_lightblue", Btn_Duplicate_lightblue, kToolbar},
    {"Btn_Skip_Orange", Btn_Skip_Orange, kToolbar},
    {"Btn_Server_Blue", Btn_Server_Blue, kToolbar},
    {"Btn_Add_Blue", Btn_Add_Blue, kToolbar},
    {"Btn_Composing_Orange", Btn_Composing_Orange, kToolbar},
    {"Btn_Delete_Red", Btn_Delete_Red, kToolbar},
    {"IconNote", IconNote, {20, 16}},
    {"IconStop", IconStop, {20, 16}},
    {"IconAlert", IconAlert, kSmall},
    {"Icon_Server", Icon_Server, kSmall},
    {"IconPlugged", IconPlugged, {22, 11}},
    {"IconUnplugged", IconUnplugged, {22, 11}},
    {"Icon_Locked_Grey", Icon_Locked_Grey, kSmall},
    {"Icon_DoubleArrow", Icon_DoubleArrow, {12, 14}},
    {"Icon_Menu_Server", Icon_Menu_Server, kSmall},
    {"Icon_Menu_WebPage", Icon_Menu_WebPage, kSmall},
    {"Icon_OK_Thick", Icon_OK_Thick, kSmall},
    {"Icon_KO_Thick", Icon_KO_Thick, kSmall},
    {"Icon_Cards", Icon_Cards, kSmall},
    {"Icon_Recipient_Verified", Icon_Recipient_Verified, kSmall},
    {"Icon_Recipient_Unsubscribed", Icon_Recipient_Unsubscribed, kSmall},
    {"Icon_Recipient_Duplicate", Icon_Recipient_Duplicate, kSmall},
    {"Icon_Star_Rating_off", Icon_Star_Rating_off, {23, 23}},
    {"Icon_Star_Rating_on", Icon_Star_Rating_on, {23, 23}},
    {"Icon_Star_Rating_blue", Icon_Star_Rating_blue, {23, 23}},
};

TEST_F(PictureAccessors, EveryPictureLoadsFromTheResourcesAtItsShownSize)
{
    for (const Shipped& s : kPictures) {
        SCOPED_TRACE(s.name);
        const QPixmap& picture = s.accessor();
        ASSERT_FALSE(picture.isNull());
        // The size is divided by the pixel ratio, so a 64 x 64 picture at ratio 2 also counts as
        // 32 x 32.
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), s.size);
        EXPECT_EQ(&s.accessor(), &picture);
        // The accessor gave the picture stored under its own name. Both sides go through a
        // pixmap: its premultiplied pixels round differently from a plain image's on some CPUs.
        const QString file = QStringLiteral(":/pictures/%1.png").arg(QLatin1String(s.name));
        EXPECT_EQ(picture.toImage(), QPixmap(file).toImage());
        // QImage reports raw pixels, so the @2x file of a 90 x 20 picture must measure 180 x 40.
        EXPECT_EQ(QImage(QStringLiteral(":/pictures/%1@2x.png").arg(QLatin1String(s.name))).size(),
                  s.size * 2);
    }
}

TEST_F(PictureAccessors, TheResourcesHoldTheFortyPicturesAndNothingElse)
{
    std::set<QString> expected;
    for (const Shipped& s : kPictures) {
        expected.insert(QLatin1String(s.name) + QStringLiteral(".png"));
        expected.insert(QLatin1String(s.name) + QStringLiteral("@2x.png"));
    }
    // Forty pictures with two files each. The set drops duplicates, so a name listed twice in
    // kPictures would give fewer than 80.
    ASSERT_EQ(expected.size(), 80u);
    ASSERT_FALSE(Btn_Prefs().isNull()); // makes sure the resources are registered
    const QStringList files = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    // Equality of the sets catches a missing file as well as one that has no accessor listed
    // above.
    EXPECT_EQ(std::set<QString>(files.begin(), files.end()), expected);
}

} // namespace
