/*
 * Runs Prefs_CreateFolders against a temporary home and checks which folders exist afterwards,
 * with which permissions, and where Main's folder properties point. A test arranges the tree under
 * root, makes the call on app or a fresh Main, then looks at the disk and the properties. The
 * settings folder is set up under config and the nine support folders under share; an older
 * support tree in Documents can be moved over. FoldersWithout takes one of the platform's roots
 * away to show where the work stops.
 */
#include <QFileInfo>
#include <gtest/gtest.h>

#include "FirstRunFile.h"
#include "AppFixture.h"

using namespace ferrovane;

namespace {

constexpr auto kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Runs parallel to supportProperties(): the same index names the folder on disk and the property
// that points to it, so both lists have to be changed in the same order.
const char* const kSupportFolders[] = {"Connection Logs", "Cookies",          "Contents",
                                       "Links",           "E-mail addresses", "Temporary Files",
                                       "Icons",           "Error Logs",       "Old files"};

// Pointers to members, not references, so that one list serves every Main a test creates.
std::vector<FolderItem Main::*> supportProperties()
{
    return {&Main::Folder_ConnectionLogs, &Main::Folder_Cookies,   &Main::Folder_Contents,
            &Main::Folder_Links,          &Main::Folder_Emails,    &Main::Folder_TemporaryFiles,
            &Main::Folder_Icons,          &Main::Folder_ErrorLogs, &Main::Folder_Trash};
}

// Folders of a home whose platform gives no folder for one of the roots.
class FoldersWithout : public platform::RootedFolders {
public:
    // missing is one of "preferences", "support" or "documents"; that root then comes back as an
    // empty path and the others stay as they are.
    FoldersWithout(QString root, QString missing)
        : RootedFolders(std::move(root))
        , m_missing(std::move(missing))
    {
    }
    QString preferences() const override
    {
        return m_missing == u"preferences" ? QString() : RootedFolders::preferences();
    }
    QString applicationSupport() const override
    {
        return m_missing == u"support" ? QString() : RootedFolders::applicationSupport();
    }
    QString documents() const override
    {
        return m_missing == u"documents" ? QString() : RootedFolders::documents();
    }

private:
    QString m_missing;
};

// A fresh application object over an empty home, as on a new user account.
class SupportFolders : public ferrovane::testing::AppFixture {
protected:
    QString path(const char* relative) const { return root.path() + u'/' + QString::fromUtf8(relative); }
    QString product() const { return path("share/Talvenor/Ferrovane"); }
    // Creates the parent folders first, as opening a file does not. A failed ASSERT leaves only
    // this function, which has to return void for it; the calling test goes on.
    static void touch(const QString& file)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

} // namespace

TEST_F(SupportFolders, EmptyHomeGetsBothTreesAndTheFileOfDefaults)
{
    app->icon_htm = 610;
    app->icon_txt = 620;
    app->icon_doc = 670;
    app->Prefs_CreateFolders();
    app->Prefs_CopyOldFiles();
    app->Prefs_Load();

    EXPECT_EQ(app->Folder_Prefs.path(), path("config/Talvenor/Ferrovane"));
    EXPECT_EQ(QFileInfo(path("config/Talvenor/Ferrovane")).permissions() & 0x7077, kFolderMode);
    const auto properties = supportProperties();
    for (size_t i = 0; i < properties.size(); ++i) {
        const QString expected = product() + u'/' + QString::fromUtf8(kSupportFolders[i]);
        // The smart pointer has no ->* operator, so the member pointer is applied to the raw
        // pointer.
        EXPECT_EQ((app.get()->*properties[i]).path(), expected);
        EXPECT_TRUE(QFileInfo(expected).isDir()) << kSupportFolders[i];
        EXPECT_EQ(QFileInfo(expected).permissions() & 0x7077, kFolderMode) << kSupportFolders[i];
    }
    // No Prefs_Save was called, so the settings file has to come from the three start-up calls
    // above.
    EXPECT_EQ(readText(path("config/Talvenor/Ferrovane/Preferences")).toUtf8(),
              ferrovane::testing::firstRunFile(root.path()));
    EXPECT_FALSE(QFileInfo::exists(path("Documents"))) << "nothing is made in the documents folder";
    EXPECT_TRUE(QDir(path("share/Talvenor/Ferrovane/Error Logs")).isEmpty()) << "no failure was logged";
}

TEST_F(SupportFolders, OldSupportTreeInDocumentsMovesOnce)
{
    struct Case {
        const char* name;
        bool oldProduct;
        bool newProduct;
        bool moved;
    };
    // The old tree moves only if there is one and no new one exists. With both, the old one stays
    // where it is and the new one keeps its content, so nothing is merged or overwritten.
    const Case cases[] = {
        {"old tree only", true, false, true},
        {"both trees", true, true, false},
        {"old maker folder without product", false, false, false},
    };
    for (const Case& c : cases) {
        // Removes root itself too; mkpath below makes it again, so no case sees the files of the
        // one before.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(path("Documents/Talvenor"));
        touch(path("Documents/Talvenor/Other maker file"));
        if (c.oldProduct)
            touch(path("Documents/Talvenor/Ferrovane/Links/old links.log"));
        if (c.newProduct)
            touch(path("share/Talvenor/Ferrovane/Links/new links.log"));
        Main m;
        m.Prefs_CreateFolders();
        EXPECT_EQ(QFileInfo::exists(path("share/Talvenor/Ferrovane/Links/old links.log")), c.moved) << c.name;
        // True only for "both trees": old tree only gives true && !true, and no product gives
        // false && !false.
        EXPECT_EQ(QFileInfo::exists(path("Documents/Talvenor/Ferrovane")), c.oldProduct && !c.moved)
            << c.name;
        EXPECT_TRUE(QFileInfo::exists(path("Documents/Talvenor/Other maker file"))) << c.name;
        EXPECT_EQ(QFileInfo::exists(path("share/Talvenor/Ferrovane/Links/new links.log")), c.newProduct)
            << c.name;
        // The moved tree had only Links in it, so the missing siblings are added after the move.
        EXPECT_TRUE(QFileInfo(path("share/Talvenor/Ferrovane/Old files")).isDir()) << c.name;
    }
}

TEST_F(SupportFolders, RerunUnlocksFoldersAndKeepsWhatIsThere)
{
    app->Prefs_CreateFolders();
    touch(product() + QStringLiteral("/Cookies/Cookies 2026-03-06.log"));
    // The log is created before this line, because a folder without write permission takes no new
    // files.
    QFile::setPermissions(product() + QStringLiteral("/Cookies"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // In Qt's bits the folder goes from 0x7000 to 0x7005. The second run has to remove access for
    // others here and give Cookies its write bit back.
    QFile::setPermissions(product(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                         | QFileDevice::ReadOther | QFileDevice::ExeOther);
    Main again;
    again.Prefs_CreateFolders();
    EXPECT_EQ(QFileInfo(product() + QStringLiteral("/Cookies")).permissions() & 0x7077, kFolderMode);
    EXPECT_EQ(QFileInfo(product()).permissions() & 0x7077, kFolderMode);
    EXPECT_TRUE(QFileInfo::exists(product() + QStringLiteral("/Cookies/Cookies 2026-03-06.log")));
}

TEST_F(SupportFolders, PlainFileCountsAsExistingAndLinksAreFollowed)
{
    // touch also creates the product folder, which has to exist before the link can be placed in
    // it.
    touch(product() + QStringLiteral("/Links"));
    QDir().mkpath(path("elsewhere/Icons"));
    QFile::link(path("elsewhere/Icons"), product() + QStringLiteral("/Icons"));
    app->Prefs_CreateFolders();
    EXPECT_EQ(app->Folder_Links.path(), product() + QStringLiteral("/Links"));
    EXPECT_TRUE(QFileInfo(app->Folder_Links.path()).isFile());
    // The property holds the target of the link, not the path of the link inside the product
    // folder.
    EXPECT_EQ(app->Folder_Icons.path(), path("elsewhere/Icons"));
    EXPECT_TRUE(app->Folder_Trash.isFolder()) << "later siblings are still made";
}

TEST_F(SupportFolders, MissingRootEndsTheTreeWithANilObject)
{
    {
        FoldersWithout noPreferences(root.path(), QStringLiteral("preferences"));
        platform::ScopedSeam<platform::Folders> seam(noPreferences);
        Main m;
        m.Prefs_CreateFolders();
        // Without a preferences root the work ends before the support tree, so those properties
        // stay nil although their own root exists.
        EXPECT_TRUE(m.Folder_Prefs.isNil());
        for (auto p : supportProperties())
            EXPECT_TRUE((m.*p).isNil());
    }
    // The settings folder is done first and survives both cases. A missing documents root also
    // stops the support tree, although the new tree does not lie there.
    for (const char* missing : {"support", "documents"}) {
        FoldersWithout folders(root.path(), QString::fromLatin1(missing));
        platform::ScopedSeam<platform::Folders> seam(folders);
        QString logged;
        Main m;
        setFailureLogger([&](const QString& place, const QString& text) { logged = place + u' ' + text; });
        m.Prefs_CreateFolders();
        EXPECT_EQ(m.Folder_Prefs.path(), path("config/Talvenor/Ferrovane")) << missing;
        for (auto p : supportProperties())
            EXPECT_TRUE((m.*p).isNil()) << missing;
        EXPECT_EQ(logged, QStringLiteral("[Main] Prefs_CreateFolders (method) Nil Object Exception"))
            << missing;
    }
}
