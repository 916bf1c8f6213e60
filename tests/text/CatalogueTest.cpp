/*
 * Checks the catalogue of interface texts, how a translation is laid over it, and which rules a
 * translation must keep. Texts are read through constant functions such as
 * kStandardButtons::kOkBtn or by name through text::lookup, and both follow the Translations
 * object that a ScopedSeam has put in place, falling back to English for a key without a
 * translation. The Catalogue fixture puts an empty table there, so its tests see the English
 * texts, while the Translation tests install a table or a loaded .qm file, ask a file directly, or
 * leave the default. The TranslationCheck tests install nothing and hand their translations
 * straight to text::translationProblems.
 */
#include <algorithm>
#include <map>
#include <set>

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "base/NumberFormat.h"
#include "base/TextUtils.h"
#include "platform/Translations.h"
#include "text/Catalogue.h"
#include "text/TranslationCheck.h"

using namespace ferrovane;
using platform::ScopedSeam;
using platform::TranslationFile;
using platform::Translations;
using platform::TranslationTable;

namespace {

// The macro must expand to a string literal, because QStringLiteral works on literals at compile
// time. It names the folder that holds ferrovane_de.qm.
const QString kFixtures = QStringLiteral(FERROVANE_TEST_TRANSLATIONS);

QString utf8(const char* s)
{
    return QString::fromUtf8(s);
}

// English everywhere, whatever the machine's language.
class Catalogue : public ::testing::Test {
protected:
    // Declared before the seam, which is built from it: members are destroyed in reverse order, so
    // the table is still there when the seam goes.
    TranslationTable none;
    ScopedSeam<Translations> seam{none};
};

} // namespace

TEST_F(Catalogue, ModulesHoldTheirConstantsUnderModuleDotNameKeys)
{
    // Adding or removing a text means changing its module's count here and the total at the end of
    // the test, which is the sum of these counts.
    const std::map<std::string, int> expected = {
        {"kStandardButtons", 32}, {"StandardMenus", 19}, {"GenericMenus", 5},      {"kisnotequalto", 10},
        {"GenericErrors", 18},    {"kGenericAlerts", 2}, {"GenericStrings", 34},   {"GenericStatus", 1},
        {"GenericLabels", 2},     {"Dates", 1},          {"kCheckForUpdates", 18}, {"kAlerts", 5},
        {"kErrors", 9},           {"kHelp", 2},          {"Multilingua", 82},      {"Version", 2},
    };
    // Counted per module and compared as a whole map, so a module that is missing from the
    // catalogue fails the test just as an unexpected one does.
    std::map<std::string, int> counts;
    std::set<std::string> keys;
    for (const text::CatalogueEntry& e : text::catalogue()) {
        ++counts[e.module];
        EXPECT_EQ(std::string(e.key), std::string(e.module) + "." + e.name);
        // insert() reports false in second when the key is already in the set, so a key listed
        // twice fails here and is named in the message.
        EXPECT_TRUE(keys.insert(e.key).second) << e.key;
    }
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(text::catalogue().size(), 242u);
}

TEST_F(Catalogue, EveryModuleReturnsItsEnglishTextsExactly)
{
    struct Case {
        // The constants are functions, not stored strings: each call gives the text for the
        // translation in force at that moment. That is why the same constant can give "Edit" in
        // one test and "Bearbeiten" in another.
        QString (*constant)();
        const char* english;
    };
    // Samples from each module, chosen to pin exact wording: three full stops rather than an
    // ellipsis character, the line feed that ends kWriteReview, and the bare "%" in
    // kStatus_DownloadComplete. The spelling is compared letter for letter, so a reworded text
    // must be changed here too.
    const Case cases[] = {
        {kStandardButtons::kOkBtn, "OK"},
        {kStandardButtons::kSelectAsBtn, "Select..."},
        {kStandardButtons::kWhatsNewBtn, "What's new?"},
        {kStandardButtons::kNotYetBtn, "Not yet"},
        {kStandardButtons::kRestoreFactorySettingsBtn, "Restore Factory Settings"},
        {StandardMenus::kAppleAboutMenu, "About %1..."},
        {StandardMenus::kEditSelectAllMenu, "Select All"},
        {StandardMenus::kHelpHomePageMenu, "%1 Home Page"},
        {GenericMenus::kClearRecentMenu, "Clear Menu"},
        {GenericMenus::kNoneItem, "None"},
        {kisnotequalto::kisnotequalto, "is not equal to"},
        {kisnotequalto::kislessthan, "is smaller than"},
        {kisnotequalto::kdoesnotcontain, "doesn't contain"},
        {GenericErrors::kError_ApplicationLibraryRequirement,
         "This application requires '%1' or greater to run and will now quit."},
        {kGenericAlerts::kAlert_ResetPreferencesToFactoryDefaultComment,
         "If you click on the OK button, all your settings will be reseted to default values. Click on the Cancel "
         "button to maintain your current settings."},
        {GenericStrings::kUntitled, "untitled"},
        {GenericStrings::kWriteReview, "Write a Review\n"},
        {GenericStrings::kEmailAddress, "E-mail Address"},
        {GenericStatus::kStatus_Idle, "Idle..."},
        {GenericLabels::kActivated, "Activated"},
        {Dates::kDate_Seconds, "Seconds"},
        {kCheckForUpdates::kErrorCorruptData, "Could not retrieve version Data. Corrupt data."},
        {kCheckForUpdates::kDownloadSuccessful,
         "Download successful. Press 'Ok' to quit %1 and complete the update process."},
        {kAlerts::kAlert_Remove, "Do you really want to remove \"%1\"?"},
        {kErrors::kStatus_DownloadCanceledByUser, "Process canceled by user."},
        {kErrors::kStatus_DownloadComplete, "Web site process complete. % file(s) processed!"},
        {kHelp::kHelpFileMap,
         "Select file types to download. Use 'Command' key for multiple cumulative selections."},
        {Multilingua::kDone, "Done"},
        {Multilingua::kCancelling, "Cancelling..."},
        {Multilingua::kAllowProcess, "Allow and process documents (if applicable)"},
        {Multilingua::kSinglePage, "This Page"},
        {Version::kLanguageCode, "US"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.constant(), utf8(c.english)) << c.english;

    // The maker's notice: two lines, the first "© FIRST-LAST - Talvenor".
    const QStringList notice = Version::kAppCopyright().split(u'\n');
    // An assertion that ends the test, since notice[0] and notice[1] are read below and would be
    // out of range with fewer lines.
    ASSERT_EQ(notice.size(), 2);
    // The years are matched as any four digits each, so a new year in the notice does not break
    // the test, while the sign, the spacing and the name stay fixed.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\u00a9 \\d{4}-\\d{4} - Talvenor$")).match(notice[0]).hasMatch())
        << notice[0].toStdString();
    EXPECT_EQ(notice[1], QStringLiteral("All rights reserved."));
    // Only the two ends are compared; the sample address between the angle brackets is left open.
    const QString enclose = Multilingua::kEncloseEmailBetweenBrackets();
    EXPECT_TRUE(enclose.startsWith(QStringLiteral("Enclose the email address in angle brackets (eg. <")));
    EXPECT_TRUE(enclose.endsWith(QStringLiteral(">)")));
}

TEST_F(Catalogue, TextsAreCleanPlainText)
{
    for (const text::CatalogueEntry& e : text::catalogue()) {
        const QString t = utf8(e.english);
        const std::string key = e.key;
        EXPECT_FALSE(t.isEmpty()) << key;
        // trimmed() strips white space at both ends, so a text equals its trimmed form only if it
        // has none there. kWriteReview ends in a line feed that is wanted: "Write a Review\n" is
        // trimmed to "Write a Review" and gets its "\n" back before the comparison.
        EXPECT_EQ(t.trimmed() + (key == "GenericStrings.kWriteReview" ? "\n" : ""), t) << key;
        // The single ellipsis character is refused; texts such as "Select..." spell it with three
        // full stops.
        EXPECT_FALSE(t.contains(QChar(0x2026))) << key;
        const bool lineFeedAllowed = key == "GenericStrings.kWriteReview" || key == "Version.kAppCopyright";
        // An equality, so it works both ways: the two named texts must hold a line feed, and the
        // others must not.
        EXPECT_EQ(t.contains(u'\n'), lineFeedAllowed) << key;
        const bool asciiOnly = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 128; });
        EXPECT_EQ(asciiOnly, key != "Version.kAppCopyright") << key;
    }
}

TEST_F(Catalogue, PlaceholdersStandOnceInTheTextsThatHaveThem)
{
    // The whole list of keys whose English text holds a percent sign. A text that gains or loses a
    // placeholder must be entered or removed here.
    const std::set<std::string> withPlaceholder = {
        "StandardMenus.kHelpAppHelpMenu",
        "StandardMenus.kHelpHomePageMenu",
        "StandardMenus.kAppleAboutMenu",
        "GenericErrors.kError_ApplicationLibraryRequirement",
        "GenericErrors.kError_PageNotLoaded",
        "GenericErrors.kError_SettingsUnreadable",
        "GenericErrors.kError_SettingsUnreadableComment",
        "GenericErrors.kError_ExportCharactersLost",
        "GenericErrors.kError_ExportFirstLossRow",
        "kGenericAlerts.kAlert_ResetPreferencesToFactoryDefault",
        "GenericStrings.kCharactersRemaining",
        "GenericStrings.kReviews",
        "kCheckForUpdates.kFreeUpgradeAvailable",
        "kCheckForUpdates.kVersionUpToDate",
        "kCheckForUpdates.kErrorContactingServer",
        "kCheckForUpdates.kDownloadSuccessful",
        "kCheckForUpdates.kDownloadSuccessfulComment",
        "kCheckForUpdates.kUpdateTitle",
        "kCheckForUpdates.kVersionUpToDateCommentShort",
        "kCheckForUpdates.kCheckforUpdatesatLaunchMessage",
        "kAlerts.kAlert_Remove",
        "kErrors.kStatus_DownloadComplete",
        "GenericErrors.kError_NoBrowserComment",
        "GenericErrors.kError_GuideNotOpenedComment",
        "kCheckForUpdates.kErrorNoService",
        "kAlerts.kAlertUnexported",
        "kAlerts.kAlertUnexportedComment",
    };
    std::set<std::string> found;
    for (const text::CatalogueEntry& e : text::catalogue()) {
        const QString t = utf8(e.english);
        // Searching for the bare sign rather than "%1" also finds
        // kErrors.kStatus_DownloadComplete, whose placeholder is a lone "%".
        if (t.contains(u'%'))
            found.insert(e.key);
        // Callers that use replaceFirst fill a single occurrence, so a second "%1" in a text would
        // stay visible to the user. Zero is allowed because the texts without placeholders pass
        // through here as well.
        EXPECT_LE(t.count(QStringLiteral("%1")), 1) << e.key;
        EXPECT_LE(t.count(QStringLiteral("%2")), 1) << e.key;
    }
    EXPECT_EQ(found, withPlaceholder);
    // This text has both placeholders, %1 for the new version and %2 for the one in use, hence two
    // percent signs.
    EXPECT_EQ(kCheckForUpdates::kFreeUpgradeAvailable().count(u'%'), 2);
}

TEST_F(Catalogue, GenericLookupByModuleAndConstantName)
{
    EXPECT_EQ(text::lookup(u"kStandardButtons", u"kOkBtn"), QStringLiteral("OK"));
    EXPECT_EQ(text::lookup(u"kisnotequalto", u"kisnotequalto"), QStringLiteral("is not equal to"));
    EXPECT_EQ(text::lookupKey(u"GenericStrings.kUntitled"), QStringLiteral("untitled"));
    // Names are matched with their letter case; unknown constants give a null text.
    EXPECT_TRUE(text::lookup(u"kstandardbuttons", u"kOkBtn").isNull());
    // Differs from kOkBtn in one letter's case, which is enough to miss. isNull() is stricter than
    // isEmpty(): an empty but non-null text would fail here.
    EXPECT_TRUE(text::lookup(u"kStandardButtons", u"kOKBtn").isNull());
    EXPECT_TRUE(text::lookup(u"GenericStrings", u"kNoSuchText").isNull());
    EXPECT_TRUE(text::lookupKey(u"").isNull());
    // Ties the two ways in together: each entry must be found under its own module and name, and
    // give its English text while the empty table is installed.
    for (const text::CatalogueEntry& e : text::catalogue())
        EXPECT_EQ(text::lookup(utf8(e.module), utf8(e.name)), utf8(e.english)) << e.key;
}

TEST(Translation, APartialTableTranslatesItsKeysAndLeavesTheRestEnglish)
{
    // Has to outlive the seam made from it, so it is declared first. The two "Edit" keys get
    // different words, which shows that the key, and not the English text, selects the
    // translation.
    TranslationTable table{
        {QStringLiteral("kStandardButtons.kEditBtn"), QStringLiteral("Bearbeiten")},
        {QStringLiteral("StandardMenus.kEditMenu"), QStringLiteral("Bearbeitung")},
        {QStringLiteral("Multilingua.kDone"), QStringLiteral("Fertig")},
        // An empty entry is no translation.
        {QStringLiteral("kStandardButtons.kOkBtn"), QString()},
    };
    ScopedSeam<Translations> seam(table);
    EXPECT_EQ(kStandardButtons::kEditBtn(), QStringLiteral("Bearbeiten"));
    EXPECT_EQ(StandardMenus::kEditMenu(), QStringLiteral("Bearbeitung"));
    EXPECT_EQ(text::lookup(u"Multilingua", u"kDone"), QStringLiteral("Fertig"));
    EXPECT_EQ(kStandardButtons::kOkBtn(), QStringLiteral("OK"));
    // This key is not in the table at all, unlike kOkBtn, which is there with an empty text; both
    // end up in English.
    EXPECT_EQ(Multilingua::kCancelled(), QStringLiteral("Cancelled"));
    EXPECT_EQ(Multilingua::kDone(), Multilingua::kDone());
}

TEST(Translation, QtTranslationFileIsLookedUpByKey)
{
    TranslationFile file;
    // Without the fixture file each later comparison would fail with a misleading message, so the
    // test stops here.
    ASSERT_TRUE(file.load(kFixtures + QStringLiteral("/ferrovane_de.qm")));
    ScopedSeam<Translations> seam(file);
    // The same English word under two keys, translated apart.
    EXPECT_EQ(kStandardButtons::kEditBtn(), QStringLiteral("Bearbeiten"));
    EXPECT_EQ(StandardMenus::kEditMenu(), QStringLiteral("Bearbeitung"));
    EXPECT_EQ(StandardMenus::kAppleAboutMenu(), QStringLiteral("\u00dcber %1..."));
    // The line feed that ends the English text has to survive in the translated one.
    EXPECT_EQ(GenericStrings::kWriteReview(), QStringLiteral("Bewertung schreiben\n"));
    EXPECT_EQ(Version::kLanguageCode(), QStringLiteral("DE"));
    // Keys the file does not hold stay English, beside the translated ones.
    EXPECT_EQ(kStandardButtons::kOkBtn(), QStringLiteral("OK"));
    EXPECT_EQ(Multilingua::kDone(), QStringLiteral("Done"));
    // Both placeholders of a translated text are filled in one pass, whatever their order.
    EXPECT_EQ(text::fillPlaceholders(kCheckForUpdates::kFreeUpgradeAvailable(), QStringLiteral("2.0.1"),
                                     QStringLiteral("1.3.5")),
              QStringLiteral("Sie verwenden Version 1.3.5. Version 2.0.1 ist verf\u00fcgbar."));
}

TEST(Translation, TheFirstUserLanguageWithAFileIsChosenAndEnglishNeedsNone)
{
    struct Case {
        QStringList languages;
        bool loaded;
    };
    // Languages are tried in order. "fr-FR" has no file, so "de-AT" is reached and the German file
    // serves it, as it does "de-CH". English ends the search without a file: with "fr", "en", "de"
    // the French entry is passed over, English stops it, and German is not reached.
    const Case cases[] = {
        {{QStringLiteral("de-CH")}, true},
        {{QStringLiteral("de")}, true},
        {{QStringLiteral("fr-FR"), QStringLiteral("de-AT")}, true},
        {{QStringLiteral("en-US"), QStringLiteral("de")}, false},
        {{QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de")}, false},
        {{QStringLiteral("C")}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        TranslationFile file;
        EXPECT_EQ(file.loadForLanguages(c.languages, kFixtures, QStringLiteral("ferrovane")), c.loaded)
            << c.languages.join(u',').toStdString();
        // Looks at the content as well as the result: "DE" proves that the German file was loaded.
        // Otherwise the text must be empty; Qt's == treats a null and an empty QString as equal,
        // so this line does not tell them apart.
        EXPECT_EQ(file.translate("Version.kLanguageCode"), c.loaded ? QStringLiteral("DE") : QString());
    }
}

TEST(Translation, WithoutATranslationFileTheProgramIsEnglish)
{
    // The test environment runs under the C locale, for which no file exists.
    EXPECT_EQ(Version::kLanguageCode(), QStringLiteral("US"));
    // No seam is set up in this test, so these texts come through the program's default
    // translations and not through a table of the test's own.
    EXPECT_EQ(kStandardButtons::kEditBtn(), QStringLiteral("Edit"));
}

TEST_F(Catalogue, CallersFillTheFirstOccurrenceOfEachPlaceholder)
{
    EXPECT_EQ(text::replaceFirst(StandardMenus::kAppleAboutMenu(), u"%1", u"Ferrovane"),
              QStringLiteral("About Ferrovane..."));
    EXPECT_EQ(text::replaceFirst(StandardMenus::kHelpHomePageMenu(), u"%1", u"Talvenor"),
              QStringLiteral("Talvenor Home Page"));
    // A value that itself holds a placeholder is inserted as it is.
    EXPECT_EQ(text::replaceFirst(kAlerts::kAlert_Remove(), u"%1", u"http://example.com/?q=%1"),
              QStringLiteral("Do you really want to remove \"http://example.com/?q=%1\"?"));
    // Here the placeholder is the lone "%", so that is what is searched for. formatNumber turns
    // 1234 into "1,234" with this pattern.
    EXPECT_EQ(text::replaceFirst(kErrors::kStatus_DownloadComplete(), u"%",
                                 formatNumber(1234, QStringLiteral("###,###,###"))),
              QStringLiteral("Web site process complete. 1,234 file(s) processed!"));
    EXPECT_EQ(text::replaceFirst(GenericStrings::kReviews(), u"%1",
                                 formatNumber(1234, QStringLiteral("###,###,###"))),
              QStringLiteral("1,234 reviews"));
    // The first value itself holds "%2" and must come out untouched. Filling one placeholder after
    // the other would put 1.3.5 into the inserted "%2" and leave the real one standing, which is
    // why fillPlaceholders is used for texts with two.
    EXPECT_EQ(text::fillPlaceholders(kCheckForUpdates::kFreeUpgradeAvailable(), QStringLiteral("2.0.1 %2"),
                                     QStringLiteral("1.3.5")),
              QStringLiteral(
                  "Version 2.0.1 %2 is now available. You are using version 1.3.5. This is a free upgrade. "
                  "Would you like to automatically download this update?"));
    // The review counter stands around the number.
    EXPECT_EQ(text::nthField(GenericStrings::kCharactersRemaining(), u"%1", 1), QString());
    // Fields are numbered from 1 and split at "%1". The text starts with the placeholder, so field
    // 1 is empty and field 2 is what follows the number.
    EXPECT_EQ(text::nthField(GenericStrings::kCharactersRemaining(), u"%1", 2),
              QStringLiteral(" characters remaining"));
}

TEST(TranslationCheck, AcceptsATranslationThatKeepsTheRules)
{
    TranslationFile file;
    ASSERT_TRUE(file.load(kFixtures + QStringLiteral("/ferrovane_de.qm")));
    EXPECT_EQ(text::translationProblems(file), QStringList());
    // Borderline entries that must pass. The launch comment may use "%1" although its English text
    // has no percent sign, and in "% fichiers (100%)" just the first "%" has to be the bare
    // placeholder; the later one does no harm, since only the first is replaced.
    TranslationTable table{
        {QStringLiteral("Version.kLanguageCode"), QStringLiteral("FR")},
        {QStringLiteral("kCheckForUpdates.kCheckforUpdatesatLaunchComment"),
         QStringLiteral("%1 cherche les mises \u00e0 jour.")},
        {QStringLiteral("kErrors.kStatus_DownloadComplete"), QStringLiteral("% fichiers (100%)")}};
    EXPECT_EQ(text::translationProblems(table), QStringList());
}

TEST(TranslationCheck, RefusesATranslationThatBreaksARule)
{
    struct Case {
        // The list's backing array lives as long as the Case that is initialised directly from
        // braces, as done below. Copying such a list out of the test's scope would leave it
        // pointing at nothing.
        std::initializer_list<std::pair<QString, QString>> entries;
        const char* problem;
    };
    // Each case breaks one rule in a table that is otherwise almost empty. A clash can arise with
    // a text the table does not translate: "Cancel" for kCancelling collides with the English
    // "Cancel" of kCancelBtn. In "100%1 % fichiers" the first "%" belongs to "%1", so a
    // replacement would hit the wrong place.
    const Case cases[] = {
        {{}, "Version.kLanguageCode: missing"},
        {{{"StandardMenus.kAppleAboutMenu", "\u00c0 propos..."}},
         "StandardMenus.kAppleAboutMenu: holds %1 0 times, not 1"},
        {{{"GenericStrings.kUntitled", "sans titre %1"}},
         "GenericStrings.kUntitled: holds %1 1 times, not 0"},
        {{{"kErrors.kStatus_DownloadComplete", "100%1 % fichiers"}},
         "kErrors.kStatus_DownloadComplete: the first \"%\" is not the bare placeholder"},
        {{{"kErrors.kStatus_DownloadComplete", "Termin\u00e9."}},
         "kErrors.kStatus_DownloadComplete: the first \"%\" is not the bare placeholder"},
        {{{"Multilingua.kCancelling", "Cancel"}},
         "kStandardButtons.kCancelBtn and Multilingua.kCancelling: the same text"},
        {{{"kStandardButtons.kResumeBtn", "Start"}},
         "kStandardButtons.kStartBtn and kStandardButtons.kResumeBtn: the same text"},
        {{{"Multilingua.kCancelled", "Done"}}, "Multilingua.kDone and Multilingua.kCancelled: the same text"},
        {{{"Multilingua.kSinglePage", "Web Site"}},
         "Multilingua.kWebSite and Multilingua.kSinglePage: the same text"},
        {{{"Multilingua.kDone", "1"}}, "Multilingua.kDone: a number"},
    };
    for (const Case& c : cases) {
        TranslationTable table(c.entries);
        // Every case but the first gets a language code, so that the missing code is reported just
        // where it is the subject. The case is recognised by its message, so a change of that
        // wording must be made in both places.
        if (QString::fromUtf8(c.problem) != QLatin1String("Version.kLanguageCode: missing"))
            table.entries.insert(QStringLiteral("Version.kLanguageCode"), QStringLiteral("XX"));
        // contains() compares whole entries, so the message must match exactly, but further
        // problems in the list are tolerated.
        EXPECT_TRUE(text::translationProblems(table).contains(QString::fromUtf8(c.problem)))
            << c.problem << "\n got: " << text::translationProblems(table).join(u'\n').toStdString();
    }
}
