/*
 * Checks the state of the application object: the default and stored key of each setting, the
 * values before any defaults are set, and which object App() refers to. The expected settings are
 * a table of plain values, compared with the program's own table by looking up each property name
 * and reading the member it points to. A count of both tables catches a setting that was added to
 * the program but not here. Defaults come from Prefs_SetDefaults and not from the constructor, so
 * the tests cover the two states separately.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "AppFixture.h"

using namespace ferrovane;
using ferrovane::testing::AppFixture;

namespace {

using MainState = AppFixture;

// The settings of the application object: default, key ("" when not stored).
struct Expected {
    // The name findSetting looks up; a misspelt one stops the test at that row.
    const char* property;
    // The type held here decides how the value is compared: text as a string, numbers and flags as
    // a QVariant of the same type.
    std::variant<qint64, const char*, bool> value;
    const char* key;
};

// A new setting needs a row here, or the count at the end of the test no longer agrees. An empty
// key marks a setting that is not stored, such as Prefs_UserID and Prefs_Password.
const Expected kExpected[] = {
    {"Prefs_DephLevel", qint64(500), "Deph_Level="},
    {"Prefs_ExtractLinks", qint64(1), "ExtractLinks="},
    {"Prefs_External_Links", qint64(0), "External_Links="},
    {"Prefs_OnlyDeeperURLs", qint64(0), "Deeper_URLs_Only="},
    {"Prefs_Bandwidth", qint64(250), "Bandwidth="},
    {"Prefs_Connections", qint64(6), "Connections="},
    {"Prefs_TimeOut", qint64(10), "TimeOut="},
    {"Prefs_UserAgent", "Mozilla/3.0 (Macintosh; I; PPC)", "UserAgent="},
    {"Prefs_UseProxy", qint64(0), "UseProxy="},
    {"Prefs_ProxyServer", "", "ProxyServer="},
    {"Prefs_ProxyPort", qint64(0), "ProxyPort="},
    {"Prefs_ProxyUserID", "", "ProxyUserID="},
    {"Prefs_ProxyPassword", "", "ProxyPassword="},
    {"Prefs_UserID", "", ""},
    {"Prefs_Password", "", ""},
    {"Prefs_Relink", qint64(0), ""},
    {"Prefs_RebuildHierarchy", qint64(1), "RebuildHierarchy="},
    {"Prefs_FileHandling", qint64(1), "FileHandling="},
    {"Prefs_FileSize1", qint64(0), "FileSize1="},
    {"Prefs_FileSize1Rule", qint64(3), "FileSize1Rule="},
    {"Prefs_FileSize1Size", qint64(200), "FileSize1Size="},
    {"Prefs_FileSize1Unit", qint64(1), "FileSize1Unit="},
    {"Prefs_FileSize2", qint64(0), "FileSize2="},
    {"Prefs_FileSize2Rule", qint64(1), "FileSize2Rule="},
    {"Prefs_FileSize2Size", qint64(1), "FileSize2Size="},
    {"Prefs_FileSize2Unit", qint64(2), "FileSize2Unit="},
    {"Prefs_LogTransactions", qint64(1), "LogTransactions="},
    {"Prefs_LogURLs", qint64(0), "LogURLs="},
    {"Prefs_LogCookies", qint64(0), "LogCookies="},
    {"Prefs_LogEmails", qint64(1), "LogEmails="},
    {"Prefs_LogAllContents", qint64(0), "LogAllContents="},
    {"Prefs_LogDebugInfo", qint64(0), "LogDebugInfo="},
    {"Prefs_CheckForUpdatesAtLaunch", qint64(-1), "CheckForUpdatesAtLaunch="},
    {"Prefs_LastUpdateCheckDate", qint64(0), "LastUpdateCheckDate="},
    {"Prefs_ExportResults", qint64(1), "Export_ResultType="},
    {"Prefs_ExportFields", "1;0;0", "Export_SelectedFields="},
    {"Prefs_ExportDelimiter", "", ""},
    {"Exportation_Headers", true, "Export_IncludeColumnHeaders="},
    {"Exportation_EncloseEmail", false, "Export_EncloseEmail="},
    {"Exportation_SelectedEncoding", qint64(-1), "Export_SelectedEncoding="},
    {"Exportation_SelectedDelimiter", qint64(0), "Export_Delimiter="},
    {"Prefs_Window_Left", qint64(0), "WindowLeft="},
    {"Prefs_Window_Top", qint64(0), "WindowTop="},
    {"Prefs_Window_Width", qint64(0), "WindowWidth="},
    {"Prefs_Window_Height", qint64(0), "WindowHeight="},
    {"Prefs_ListWindow_Left", qint64(0), "ListWindowLeft="},
    {"Prefs_ListWindow_Top", qint64(0), "ListWindowTop="},
    {"Prefs_ListWindow_Width", qint64(0), "ListWindowWidth="},
    {"Prefs_ListWindow_Height", qint64(0), "ListWindowHeight="},
    {"Prefs_ListWindow_ListColumnWidths", "", "ListWindowListColumnWidths="},
    {"Prefs_ListWindow_ListSortColumn", qint64(0), "ListWindowListSortColumn="},
    {"Prefs_ListWindow_ListSortDirection", qint64(0), "ListWindowListSortDirection="},
    {"Prefs_KnowledgeBaseWindow_Left", qint64(0), "KnowledgeBaseWindow_Left="},
    {"Prefs_KnowledgeBaseWindow_Top", qint64(0), "KnowledgeBaseWindow_Top="},
    {"Prefs_KnowledgeBaseWindow_Width", qint64(0), "KnowledgeBaseWindow_Width="},
    {"Prefs_KnowledgeBaseWindow_Height", qint64(0), "KnowledgeBaseWindow_Height="},
    {"Prefs_KnowledgeBaseWindow_Splitter_Top", qint64(0), "KnowledgeBaseWindow_Splitter_Top="},
    {"Prefs_FileVersion", qint64(1), "FileVersion="},
    {"Prefs_HistoryMaximun", qint64(25), ""},
};

QVariant valueOf(const Main& m, const SettingDef& def)
{
    // def.member holds a pointer to a member of Main, of one of several types. The generic lambda
    // is built for each type, reads that member from m and wraps it, so the caller need not know
    // the type.
    return std::visit([&](auto member) { return QVariant::fromValue(m.*member); }, def.member);
}

} // namespace

TEST_F(MainState, EverySettingHasItsDefaultAndKey)
{
    // Without this call the members still have their initial values, for example 0 instead of 500
    // for Prefs_DephLevel.
    app->Prefs_SetDefaults();
    size_t expectedCount = 0;
    for (const Expected& e : kExpected) {
        ++expectedCount;
        const SettingDef* def = findSetting(e.property);
        // Stops the test here, since the lines below read through the pointer.
        ASSERT_NE(def, nullptr) << e.property;
        EXPECT_STREQ(def->key, e.key) << e.property;
        const QVariant actual = valueOf(*app, *def);
        std::visit(
            [&](auto v) {
                // A const char* put straight into a QVariant would not hold a QString, so text is
                // compared as strings. The choice is made when compiling, for each type the
                // variant can hold.
                if constexpr (std::is_same_v<decltype(v), const char*>)
                    EXPECT_EQ(actual.toString(), QString::fromUtf8(v)) << e.property;
                else
                    EXPECT_EQ(actual, QVariant::fromValue(v)) << e.property;
            },
            e.value);
    }
    // Every setting of the table is checked above, plus the download folder below.
    EXPECT_EQ(settingDefs().size(), expectedCount + 1);
    // Kept out of the table because it depends on the fixture's root folder, which is known only
    // at run time. It is the one extra setting in the count above.
    EXPECT_EQ(app->Prefs_Download_Path, root.path() + QStringLiteral("/Downloads"));
}

TEST_F(MainState, InitialStateBeforeDefaults)
{
    // These three have other defaults in the table above (500, a browser name and true), so the
    // checks show that the constructor does not apply them.
    EXPECT_EQ(app->Prefs_DephLevel, 0);
    EXPECT_TRUE(app->Prefs_UserAgent.isEmpty());
    EXPECT_FALSE(app->Exportation_Headers);
    EXPECT_TRUE(app->Exportation_Encoding.isNil());
    // Bounds are the highest index, not a count: 0 means that index 0 is there.
    EXPECT_EQ(app->etx_map.lastRow(), 0);
    EXPECT_EQ(app->etx_map.lastColumn(), 0);
    EXPECT_EQ(app->Prefs_URL_Skip.lastRow(), 0);
    EXPECT_EQ(app->Prefs_URL_Skip.lastColumn(), 3);
    EXPECT_EQ(app->Prefs_URL_List.lastColumn(), 5);
    EXPECT_EQ(app->Url_History.upperBound(), 0);
    EXPECT_EQ(app->WindowPtr.upperBound(), 0);
    // The element at index 0 exists from the start and is null, so reading it is allowed before
    // any window is open.
    EXPECT_TRUE(app->WindowPtr.at(0).isNull());
    EXPECT_EQ(app->WindowMenuItem.upperBound(), 0);
    EXPECT_TRUE(app->Folder_ErrorLogs.isNil());
    EXPECT_TRUE(app->Folder_Prefs.isNil());
    EXPECT_FALSE(app->Startingup);
    // App() gives a reference, so comparing addresses proves that it is the fixture's object and
    // not a copy.
    EXPECT_EQ(&App(), app.get());
}

TEST_F(MainState, AppFollowsTheNewestApplicationObject)
{
    Main* outer = app.get();
    {
        // Constructing a second object is enough to make App() refer to it; no further call is
        // needed.
        Main inner;
        EXPECT_EQ(&App(), &inner);
    }
    // Destroying the inner object at the end of the block gives the place back to the one before
    // it.
    EXPECT_EQ(&App(), outer);
    // Destroys the last application object. App() must then throw rather than return a reference
    // to an object that is gone.
    app.reset();
    EXPECT_THROW(App(), NilObjectException);
}
