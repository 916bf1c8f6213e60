// The user guide: the guide of the translation, the four places it is looked for in order,
// names matched exactly as stored, nothing opened or shown when none is installed, and an alert
// when no program could open it.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AppFixture.h"
#include "base/Failure.h"
#include "platform/DocumentOpener.h"

namespace {

using ferrovane::FolderItem;
namespace platform = ferrovane::platform;

// Nine code units, against eight in the composed form below. The two look alike but QString
// compares them as different, which the precomposed row of the table relies on.
const QString kFrench = QStringLiteral("Franc\u0327ais");        // c + combining cedilla
const QString kFrenchComposed = QStringLiteral("Fran\u00e7ais"); // one letter ç
const QString kSpanish = QStringLiteral("Espan\u0303ol");
const QString kRussian = QStringLiteral("\u0420\u0443\u0441\u0441\u043a\u0438\u0306\u0439");
const QString kRussianGuide = QStringLiteral(
    "\u0420\u0443\u043a\u043e\u0432\u043e\u0434\u0441\u0442\u0432\u043e \u043f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044f.rtfd");

// The recording opener stands in for the desktop, so Help_Show starts no program and the tests can
// read which path it chose.
class UserGuide : public ferrovane::testing::AppFixture {
protected:
    // Creates the files (and the folders that lead to them) beside the application. A path
    // ending in "/" is a folder, as a rich-text guide is.
    void install(const QStringList& paths)
    {
        // ASSERT_TRUE leaves only this helper when it fails, not the test that called it.
        for (const QString& path : paths) {
            const QString full = folders.application() + u'/' + path;
            if (path.endsWith(u'/')) {
                ASSERT_TRUE(QDir().mkpath(full));
            } else {
                // The folders above the file have to exist before it can be opened for writing.
                ASSERT_TRUE(QDir().mkpath(QFileInfo(full).absolutePath()));
                // The file stays empty and is closed when it goes out of scope; the tests look
                // only at which path is opened.
                QFile file(full);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
    }

    // What Help_Show opened, relative to the application's folder.
    QStringList opened() const
    {
        QStringList relative;
        // A guide in the data folder lies outside the application's folder, so its relative path
        // starts with "../". Folder guides come back without the trailing "/" used to install
        // them.
        for (const QString& path : opener.opened)
            relative << QDir(folders.application()).relativeFilePath(path);
        return relative;
    }

    platform::RecordingDocumentOpener opener;
    // Must follow opener, so that the seam is gone before the object it refers to.
    platform::ScopedSeam<platform::DocumentOpener> openerSeam{opener};
};

// One row of the search tables; the two table tests below share it.
struct SearchCase {
    const char* what;
    QString languageCode;
    QStringList installed;
    QString opens; // empty: nothing
};

// Each row installs some guides in an emptied application folder and names the one that Help_Show
// must pick.
TEST_F(UserGuide, OpensTheFirstGuideOfTheFourPlaces)
{
    // The order is the help pages, then the language's folder in Documentation, then Documentation
    // itself, then the application's folder. For "FR" with an empty Components/Help/FR, the page
    // in "us" is not tried although it is installed, since the folder FR was found; the search
    // moves on to Documentation and opens Manuel.rtfd. Within the last two places the guide in the
    // user's language comes before "User Guide.rtfd", as the German and Dutch rows show by
    // installing both.
    const SearchCase cases[] = {
        {"the help page comes first",
         "FR",
         {"Components/Help/FR/html/index.html", "Documentation/" + kFrench + "/Manuel.rtfd/"},
         "Components/Help/FR/html/index.html"},
        {"a code without help pages takes the English ones",
         "FR",
         {"Components/Help/us/html/index.html", "Documentation/" + kFrench + "/Manuel.rtfd/"},
         "Components/Help/us/html/index.html"},
        {"names are matched exactly: US finds the folder us",
         "US",
         {"Components/Help/us/html/index.html"},
         "Components/Help/us/html/index.html"},
        {"a language folder without its page ends the help-page search",
         "FR",
         {"Components/Help/FR/", "Components/Help/us/html/index.html",
          "Documentation/" + kFrench + "/Manuel.rtfd/"},
         "Documentation/" + kFrench + "/Manuel.rtfd"},
        {"the guide in its language folder",
         "FR",
         {"Documentation/" + kFrench + "/Manuel.rtfd/"},
         "Documentation/" + kFrench + "/Manuel.rtfd"},
        {"a language folder stored precomposed is not the one looked for",
         "FR",
         {"Documentation/" + kFrenchComposed + "/Manuel.rtfd/"},
         ""},
        {"codes are compared without regard to case",
         "es",
         {"Documentation/" + kSpanish + "/Manual del usuario.rtfd/"},
         "Documentation/" + kSpanish + "/Manual del usuario.rtfd"},
        {"Russian",
         "RU",
         {"Documentation/" + kRussian + "/" + kRussianGuide + "/"},
         "Documentation/" + kRussian + "/" + kRussianGuide},
        {"Japanese, a PDF file",
         "JP",
         {QStringLiteral("Documentation/\u65e5\u672c\u8a9e/\u30e6\u30fc\u30b6\u30fc\u30ac\u30a4\u30c9.pdf")},
         QStringLiteral("Documentation/\u65e5\u672c\u8a9e/\u30e6\u30fc\u30b6\u30fc\u30ac\u30a4\u30c9.pdf")},
        {"simplified Chinese",
         "SCH",
         {QStringLiteral("Documentation/\u4e2d\u6587\u7b80\u4f53/\u7528\u6237\u6307\u5357.rtfd/")},
         QStringLiteral("Documentation/\u4e2d\u6587\u7b80\u4f53/\u7528\u6237\u6307\u5357.rtfd")},
        {"a code the table does not list takes the English guide",
         "TCH",
         {"Documentation/English/User Guide.rtfd/"},
         "Documentation/English/User Guide.rtfd"},
        {"the guide directly in the documentation folder",
         "DE",
         {"Documentation/Benutzerhandbuch.rtfd/", "Documentation/User Guide.rtfd/"},
         "Documentation/Benutzerhandbuch.rtfd"},
        {"there, the English guide stands in for any language",
         "IT",
         {"Documentation/User Guide.rtfd/"},
         "Documentation/User Guide.rtfd"},
        {"the guide beside the application",
         "NL",
         {"Gebruikershandleiding.rtfd/", "User Guide.rtfd/"},
         "Gebruikershandleiding.rtfd"},
        {"beside the application, the English guide stands in",
         "SE",
         {"User Guide.rtfd/"},
         "User Guide.rtfd"},
        {"nothing installed", "US", {}, ""},
    };
    for (const SearchCase& c : cases) {
        // Adds the row's description to each failure below, including those inside install.
        SCOPED_TRACE(c.what);
        // Guides left by the row before would otherwise be found by this one.
        QDir(folders.application()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folders.application()));
        install(c.installed);
        // The opener lives as long as the test, so its list would keep growing from row to row.
        opener.opened.clear();

        app->Help_Show(c.languageCode);

        // An empty name must become an empty list; a list holding one empty string would not equal
        // it.
        EXPECT_EQ(opened(), c.opens.isEmpty() ? QStringList() : QStringList{c.opens});
    }
    // Checked once for all rows, including those where no guide was found: a missing guide raises
    // no alert.
    EXPECT_TRUE(alerts.shown.empty());
}

// The same search goes on into the data folder when the application's folder has nothing to offer.
// If both hold the page, the one beside the application wins.
TEST_F(UserGuide, AnInstalledCopyFindsItsGuideInItsDataFolder)
{
    // Paths relative to the application's folder; the data folder is ../data/ferrovane.
    const SearchCase cases[] = {
        {"the help pages in the data folder",
         "US",
         {"../data/ferrovane/Components/Help/us/html/index.html"},
         "../data/ferrovane/Components/Help/us/html/index.html"},
        {"a guide beside the application comes first",
         "US",
         {"Components/Help/us/html/index.html", "../data/ferrovane/Components/Help/us/html/index.html"},
         "Components/Help/us/html/index.html"},
        {"the places are searched in the data folder too",
         "FR",
         {"../data/ferrovane/Documentation/" + kFrench + "/Manuel.rtfd/"},
         "../data/ferrovane/Documentation/" + kFrench + "/Manuel.rtfd"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folders.application()).removeRecursively();
        // This folder lies outside the one removed above, so it needs its own removal or the pages
        // of the first row would still be there for the third.
        QDir(folders.applicationData().first()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folders.application()));
        install(c.installed);
        opener.opened.clear();

        app->Help_Show(c.languageCode);

        // Every row here opens something, so no empty case is needed.
        EXPECT_EQ(opened(), QStringList{c.opens});
    }
}

// Help_GetManual hands back the last place it tried even if nothing is there, so a caller has to
// ask whether the item exists before opening it.
TEST_F(UserGuide, WithNothingInstalledTheLastPlaceGivesAMissingItemAndNothingOpens)
{
    ASSERT_TRUE(QDir().mkpath(folders.application()));
    const FolderItem item = app->Help_GetManual(QStringLiteral("Documentation"), kFrench,
                                                QStringLiteral("Manuel.rtfd"), QStringLiteral("FR"));
    // Although Manuel.rtfd was asked for, the last candidate is the English name in the
    // application's folder.
    EXPECT_EQ(item.path(), folders.application() + QStringLiteral("/User Guide.rtfd"));
    EXPECT_FALSE(item.exists());

    // Help_Show runs over the same empty folder and must stay silent: nothing opened, no alert.
    app->Help_Show(QStringLiteral("FR"));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(alerts.shown.empty());
}

// The application's folder cannot be found.
class NoApplicationFolder : public platform::RootedFolders {
public:
    using RootedFolders::RootedFolders;
    // Only the application's folder is lost; the other folders still come from RootedFolders.
    QString application() const override { return {}; }
};

TEST_F(UserGuide, AFailureIsLoggedWithThePlaceAndNothingOpens)
{
    NoApplicationFolder lost(root.path());
    // Takes the place of the fixture's folders until the end of the test. It is declared after
    // lost, so it is undone first.
    platform::ScopedSeam<platform::Folders> lostSeam(lost);
    QStringList logged;
    ferrovane::setFailureLogger(
        [&](const QString& place, const QString& text) { logged << place + QStringLiteral(" - ") + text; });

    // The failure does not leave Help_GetManual as an exception; the caller receives a nil item,
    // which differs from the missing item of the test above.
    EXPECT_TRUE(app->Help_GetManual(QStringLiteral("Documentation"), QStringLiteral("English"),
                                    QStringLiteral("User Guide.rtfd"), QStringLiteral("US"))
                    .isNil());
    app->Help_Show(QStringLiteral("US"));

    const QString line = QStringLiteral("[Main] Help_GetManual (method) - ")
                         + ferrovane::failureText(ferrovane::FailureKind::NilObject);
    // One line comes from the direct call and one from Help_Show. Both name Help_GetManual as the
    // place, and Help_Show adds no line of its own. The parentheses keep the macro from splitting
    // the list at its comma.
    EXPECT_EQ(logged, (QStringList{line, line}));
    EXPECT_TRUE(opener.opened.isEmpty());
}

// The application's folder is the build's executable folder.
class BuildFolders : public platform::RootedFolders {
public:
    using RootedFolders::RootedFolders;
    // The path is a macro that the build has to define.
    QString application() const override { return QStringLiteral(FERROVANE_EXECUTABLE_DIR); }
};

// Works on the real output of the build, so it fails if the help pages have not been put beside
// the executable.
TEST_F(UserGuide, TheBuildInstallsTheEnglishHelpPagesWhereTheRunningTranslationFindsThem)
{
    BuildFolders build(root.path());
    platform::ScopedSeam<platform::Folders> buildSeam(build);

    app->Help_Show(); // the running translation: English, code "US"

    // An assertion rather than an expectation, because the next check reads the first entry.
    ASSERT_EQ(opener.opened.size(), 1);
    // opened() would not do here: it measures from the fixture's folders, not from the build's.
    EXPECT_EQ(QDir(QStringLiteral(FERROVANE_EXECUTABLE_DIR)).relativeFilePath(opener.opened[0]),
              QStringLiteral("Components/Help/us/html/index.html"));
}

} // namespace

namespace {
// A desktop with no program to open the guide with, as a system without a browser.
class FailingOpener : public platform::DocumentOpener {
public:
    bool open(const QString& path) override
    {
        // The path is noted before the refusal, so a test can compare it with the alert.
        tried << path;
        return false;
    }
    QStringList tried;
};
} // namespace

TEST_F(UserGuide, AGuideNoProgramCouldOpenIsReportedInAnAlert)
{
    install({QStringLiteral("Components/Help/us/html/index.html")});
    FailingOpener failing;
    // Replaces the fixture's recording opener, which would not report a failure, for the rest of
    // this test.
    platform::ScopedSeam<platform::DocumentOpener> seam(failing);
    app->Help_Show(QStringLiteral("US"));
    ASSERT_EQ(failing.tried.size(), 1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("The user guide could not be opened."));
    // The user must be told the very path that was handed to the opener, to be able to find the
    // guide by hand.
    EXPECT_TRUE(alerts.shown[0].explanation.contains(failing.tried[0]));
}
