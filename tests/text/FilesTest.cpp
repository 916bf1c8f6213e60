/*
 * Exercises two services the toolbox reaches through replaceable seams: file icons and the
 * activity held while a crawl runs. The icon tests share the toolbox's icon cache, which the
 * fixture empties around each test, and read from the recording double which requests got past
 * that cache. The activity tests follow a shared pointer through starts and stops, then try the
 * service without a seam and with unreachable bus addresses.
 */
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Activity.h"
#include "platform/FileIcons.h"
#include "text/moToolbox.h"

using namespace ferrovane;
using namespace ferrovane::platform;

namespace {

class FileIcon : public ::testing::Test {
protected:
    // The cache outlives a single test, so entries left by one would hide requests the next
    // expects to see.
    FileIcon() { moToolbox::Icon_DataBase().clear(); }
    ~FileIcon() override { moToolbox::Icon_DataBase().clear(); }
    // Builds a path in the temporary folder without creating the file. By default no folder is
    // given for saved icons.
    QPixmap icon(const QString& name, qint64 size, bool save = false, const FolderItem& folder = {})
    {
        return moToolbox::File_GetIconFromDatabase(FolderItem(dir.path() + u'/' + name), size, 0, save,
                                                   folder);
    }
    // Hidden entries are included so that a stray dot file is noticed too.
    QStringList filesIn(const QString& path) const
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir dir;
    RecordingFileIcons system;
    ScopedSeam<FileIcons> seam{system};
};

} // namespace

TEST_F(FileIcon, CachedByExtensionAndSize)
{
    const QPixmap first = icon(QStringLiteral("a.JPG"), 16);
    ASSERT_FALSE(first.isNull());
    // Copies of a QPixmap share their cacheKey, so equal keys show that b.jpg received the stored
    // icon. The extension is lowered for the cache: a.JPG at 16 is kept under ".jpg_16", which
    // b.jpg then finds.
    EXPECT_EQ(icon(QStringLiteral("b.jpg"), 16).cacheKey(), first.cacheKey());
    const QPixmap large = icon(QStringLiteral("c.jpg"), 32);
    EXPECT_NE(large.cacheKey(), first.cacheKey());
    EXPECT_EQ(system.requests, QStringList({QStringLiteral("a.JPG@16"), QStringLiteral("c.jpg@32")}));
    EXPECT_EQ(moToolbox::Icon_DataBase().keys().size(), 2);
    EXPECT_TRUE(moToolbox::Icon_DataBase().contains(QStringLiteral(".jpg_16")));
    EXPECT_TRUE(moToolbox::Icon_DataBase().contains(QStringLiteral(".jpg_32")));
}

TEST_F(FileIcon, ANameWithoutAnExtensionIsAskedEveryTime)
{
    icon(QStringLiteral("Makefile"), 16);
    icon(QStringLiteral("Makefile"), 16);
    EXPECT_EQ(system.requests.size(), 2);
}

TEST_F(FileIcon, NoFileGivesNoneAndNothingIsCreated)
{
    EXPECT_TRUE(moToolbox::File_GetIconFromDatabase(FolderItem(), 16, 0, false, FolderItem()).isNull());
    EXPECT_TRUE(system.requests.isEmpty());
    // Crawled names need not exist: their icon comes from the name, and no sample file is made.
    EXPECT_FALSE(icon(QStringLiteral("report.pdf"), 16).isNull());
    // Served from the ".pdf" entry the line before has stored, hence the single request below.
    EXPECT_FALSE(icon(QStringLiteral("other.pdf"), 16).isNull());
    EXPECT_EQ(system.requests, QStringList({QStringLiteral("report.pdf@16")}));
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(FileIcon, AnIconTheSystemCannotGiveIsAskedForAgain)
{
    system.available = false;
    EXPECT_TRUE(icon(QStringLiteral("x.odt"), 16).isNull());
    // A failed icon must not be stored, or the next call would get the null pixmap from the cache.
    EXPECT_TRUE(moToolbox::Icon_DataBase().isEmpty());
    system.available = true;
    EXPECT_FALSE(icon(QStringLiteral("x.odt"), 16).isNull());
    EXPECT_EQ(system.requests.size(), 2);
}

TEST_F(FileIcon, TheSaveOptionWritesOnlyIntoAFolderItIsGiven)
{
    QTemporaryDir out;
    // The image is named after the whole file name, extension included, with ".png" added.
    icon(QStringLiteral("report.pdf"), 32, true, FolderItem(out.path()));
    EXPECT_EQ(filesIn(out.path()), QStringList({QStringLiteral("report.pdf.png")}));
    // Saving is asked for but no folder given, so nothing may appear beside the file itself.
    icon(QStringLiteral("page.html"), 32, true);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST(Activity, BeginsWhenACrawlStartsAndEndsWhenItStops)
{
    RecordingActivityService service;
    ScopedSeam<ActivityService> seam(service);
    std::shared_ptr<Activity> activity;
    ProcessInfo info;

    // False begins an activity and fills both references; true ends it.
    moToolbox::Application_SetAppNapStatus(false, activity, info);
    ASSERT_TRUE(activity);
    EXPECT_EQ(service.alive(), 1);
    EXPECT_EQ(service.reasons, QStringList({QStringLiteral("User-requested action initiated")}));
    EXPECT_EQ(info, currentProcess());
    EXPECT_EQ(info.processId, QCoreApplication::applicationPid());

    // A second start without an end in between keeps only the second activity.
    moToolbox::Application_SetAppNapStatus(false, activity, info);
    EXPECT_EQ(service.alive(), 1);
    EXPECT_EQ(service.reasons.size(), 2);

    moToolbox::Application_SetAppNapStatus(true, activity, info);
    EXPECT_FALSE(activity);
    EXPECT_EQ(service.alive(), 0);
    // Ending again with no activity left changes nothing and begins none.
    moToolbox::Application_SetAppNapStatus(true, activity, info);
    EXPECT_EQ(service.reasons.size(), 2);
}

TEST(Activity, WithoutAReachableSystemBusTheActivityIsEmpty)
{
    const QByteArray saved = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // qgetenv gives an empty value for a variable that is empty and for one that is unset, so this
    // flag decides whether to restore or to unset it.
    const bool hadAddress = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    for (const char* address :
         {"unix:path=/nonexistent/ferrovane/system_bus_socket", "tcp:host=192.0.2.1,port=1"}) {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        const std::shared_ptr<Activity> activity = activities().begin(QStringLiteral("test"));
        // The pointer is set even on failure; isHeld() is what tells that nothing is held.
        ASSERT_TRUE(activity) << address;
        EXPECT_FALSE(activity->isHeld()) << address;
    }
    if (hadAddress)
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", saved);
    else
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}
