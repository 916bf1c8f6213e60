/*
 * Checks which sample file name the application asks an icon for, given a MIME type and an
 * address, and what it returns when the icon folder or the icon theme is missing. A recording icon
 * source takes the place of the real one through a seam, so a test reads the requests instead of
 * judging pictures. The icon database is reached without the fixture and can carry entries from
 * one test to the next, which is why it is emptied around each test and before each lookup.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Pictures.h"
#include "platform/FileIcons.h"
#include "text/moToolbox.h"

using namespace ferrovane;

namespace {

class FileTypeIcon : public ferrovane::testing::AppFixture {
protected:
    // The base class is constructed first, so app and root can be used here.
    FileTypeIcon()
        : iconsSeam(icons)
    {
        moToolbox::Icon_DataBase().clear();
        app->icon_htm = 610;
        app->icon_txt = 620;
        app->icon_doc = 670;
        app->Map_Init();
        QDir().mkpath(root.path() + QStringLiteral("/Icons"));
        app->Folder_Icons = FolderItem(root.path() + QStringLiteral("/Icons"));
    }
    ~FileTypeIcon() override { moToolbox::Icon_DataBase().clear(); }
    // The file name the icon was asked for.
    QString askedFor(const QString& mime, const QString& url)
    {
        // An older request would be returned by first() below, and an icon still in the database
        // could spare the request that is to be seen.
        icons.requests.clear();
        moToolbox::Icon_DataBase().clear();
        app->Map_SetIcon(mime, url, 1, 0, 16);
        // A request reads like "tempfile.pdf@16"; the part before "@" is the name. No request at
        // all gives an empty string.
        return icons.requests.isEmpty() ? QString() : icons.requests.first().section(u'@', 0, 0);
    }
    platform::RecordingFileIcons icons;
    // Declared after icons, which it refers to, so that it is constructed later and destroyed
    // earlier.
    platform::ScopedSeam<platform::FileIcons> iconsSeam;
};

} // namespace

TEST_F(FileTypeIcon, SampleNames)
{
    struct Case {
        const char* mime;
        const char* url;
        const char* sample;
    };
    // The extension is taken from the path alone and in lower case: in "list.php?u=/a/b.pdf"
    // neither the slash nor the ".pdf" of the query counts, and the result is "tempfile.php".
    // "file." has no extension, so text/plain supplies "txt". A folder address with an empty or
    // unknown type becomes "index.html".
    const Case cases[] = {
        {"", "http://example.com/dir/", "index.html"},
        {"text/csv", "http://example.com/dir/", "tempfile.csv"},
        {"", "http://example.com/list.PHP?id=3", "tempfile.php"},
        {"", "http://example.com/list.php?u=/a/b.pdf", "tempfile.php"},
        {"", "http://example.com/page.html#top", "tempfile.html"},
        {"", "example.com", "tempfile.com"},
        {"", "http://example.com/about", "tempfile.about"},
        {"text/plain", "http://example.com/file.", "tempfile.txt"},
        {"application/x-unknown", "http://example.com/dir/", "index.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(askedFor(QString::fromUtf8(c.mime), QString::fromUtf8(c.url)), QString::fromUtf8(c.sample))
            << c.url;
}

TEST_F(FileTypeIcon, ModeTwoIsTheCheckMarkAndBothSizesAreAsked)
{
    const QIcon check = app->Map_SetIcon(QString(), QStringLiteral("anything"), 2, 0, 16);
    // QIcon has no comparison of its own, so both are drawn at the same size and the images
    // compared.
    EXPECT_EQ(check.pixmap(16, 16).toImage(), QIcon(Icon_OK_Thick()).pixmap(16, 16).toImage());
    icons.requests.clear();
    const QIcon icon = app->Map_SetIcon(QString(), QStringLiteral("http://e.com/a.pdf"), 0, 16, 32);
    EXPECT_FALSE(icon.isNull());
    // Mode 0 with the sizes 16 and 32 makes two requests, in that order.
    EXPECT_EQ(icons.requests, QStringList({"tempfile.pdf@16", "tempfile.pdf@32"}));
}

TEST_F(FileTypeIcon, NothingIsCreatedAndNoFolderMeansNoIcon)
{
    app->Map_SetIcon(QString(), QStringLiteral("http://e.com/a.zip"), 1, 0, 16);
    // Asking for an icon must leave the icon folder as empty as it was.
    EXPECT_TRUE(QDir(app->Folder_Icons.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    app->Folder_Icons = FolderItem();
    EXPECT_TRUE(app->Map_SetIcon(QString(), QStringLiteral("http://e.com/a.zip"), 1, 0, 16).isNull());
}

TEST_F(FileTypeIcon, WithoutAnIconThemeTheStyleStandsIn)
{
    // The recording source now has no icons to give, yet both a file address and the special name
    // "{Folder}" must still yield an icon.
    icons.available = false;
    EXPECT_FALSE(app->Map_SetIcon(QString(), QStringLiteral("http://e.com/a.pdf"), 0, 16, 32).isNull());
    EXPECT_FALSE(app->Map_SetIcon(QString(), QStringLiteral("{Folder}"), 0, 16, 32).isNull());
}
