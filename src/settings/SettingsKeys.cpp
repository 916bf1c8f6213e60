/*
 * Builds the table that ties each key of the settings file to its form and to the variable holding
 * its value, and finds keys and rows by name. specs() gives the order; buildEntries() joins each
 * of its lines to the setting of the same key in settingDefs(), or takes the rating module's
 * variable as given. The result and the hash over it are built once, on first use, and stay
 * unchanged. integerAt(), flagAt() and textAt() then turn an entry into a reference that can be
 * read or assigned.
 */
#include "settings/SettingsKeys.h"

#include <cstring>
#include <vector>

#include <QHash>

#include "base/Failure.h"
#include "settings/moReview_State.h"

namespace ferrovane::settings {

namespace {

// A key of Main's settings table whose default loading leaves alone ("not set").
constexpr bool kKeep = false;
// setLoadDefaults() resets such a key, so one missing from the file ends at its default rather
// than at its earlier value.
constexpr bool kDefault = true;

struct KeySpec {
    const char* key;
    StoredForm form;
    bool firstRun;
    bool hasDefault;
    // For the rating module's keys; Main's keys find their member in the settings table.
    KeyTarget review = static_cast<qint64*>(nullptr);
    bool isReview = false;
};

using F = StoredForm;

// These keys are left out of the first-run file and have no default, so a file without them
// changes nothing in the module.
KeySpec review(const char* key, F form, KeyTarget target)
{
    return {key, form, false, kKeep, target, true};
}

// The order here is the order of lines in a written file. The "=" belongs to the key, so a line
// without it matches none.
std::vector<KeySpec> specs()
{
    return {
        {"FileVersion=", F::FileVersion, true, kDefault},
        review("LaunchCount=", F::Integer, &moReview::LaunchCount),
        review("Reviewed=", F::ExactFlag, &moReview::Reviewed),
        review("Review_Title=", F::Base64, &moReview::Review_Title),
        review("Review_Text=", F::Base64, &moReview::Review_Text),
        {"CheckForUpdatesAtLaunch=", F::Integer, true, kDefault},
        {"LastUpdateCheckDate=", F::Integer, true, kDefault},
        {"WindowLeft=", F::Integer, true, kKeep},
        {"WindowTop=", F::Integer, true, kKeep},
        {"WindowHeight=", F::Integer, true, kKeep},
        {"WindowWidth=", F::Integer, true, kKeep},
        {"KnowledgeBaseWindow_Top=", F::Integer, false, kKeep},
        {"KnowledgeBaseWindow_Left=", F::Integer, false, kKeep},
        {"KnowledgeBaseWindow_Width=", F::Integer, false, kKeep},
        {"KnowledgeBaseWindow_Height=", F::Integer, false, kKeep},
        {"KnowledgeBaseWindow_Splitter_Top=", F::Integer, false, kKeep},
        {"ListWindowLeft=", F::Integer, true, kKeep},
        {"ListWindowTop=", F::Integer, true, kKeep},
        {"ListWindowHeight=", F::Integer, true, kKeep},
        {"ListWindowWidth=", F::Integer, true, kKeep},
        {"ListWindowListColumnWidths=", F::Text, true, kKeep},
        {"ListWindowListSortColumn=", F::Integer, true, kKeep},
        {"ListWindowListSortDirection=", F::Integer, true, kKeep},
        {"Deph_Level=", F::Integer, true, kDefault},
        {"Download_Path=", F::Text, true, kDefault},
        {"ExtractLinks=", F::Integer, true, kDefault},
        {"External_Links=", F::Integer, true, kDefault},
        {"Bandwidth=", F::Bandwidth, true, kDefault},
        {"Deeper_URLs_Only=", F::Integer, true, kDefault},
        {"Connections=", F::Integer, true, kDefault},
        {"UserAgent=", F::Text, true, kDefault},
        {"TimeOut=", F::Integer, true, kDefault},
        {"UseProxy=", F::Integer, true, kDefault},
        {"ProxyServer=", F::Text, true, kDefault},
        {"ProxyPort=", F::Integer, true, kDefault},
        {"ProxyUserID=", F::Text, true, kDefault},
        {"ProxyPassword=", F::ProxyPassword, true, kDefault},
        {"FileSize1=", F::Integer, true, kDefault},
        {"FileSize1Rule=", F::Integer, true, kDefault},
        {"FileSize1Size=", F::Integer, true, kDefault},
        {"FileSize1Unit=", F::Integer, true, kDefault},
        {"FileSize2=", F::Integer, true, kDefault},
        {"FileSize2Rule=", F::Integer, true, kDefault},
        {"FileSize2Size=", F::Integer, true, kDefault},
        {"FileSize2Unit=", F::Integer, true, kDefault},
        {"RebuildHierarchy=", F::Integer, true, kDefault},
        {"FileHandling=", F::Integer, true, kDefault},
        {"LogTransactions=", F::Integer, true, kDefault},
        {"LogURLs=", F::Integer, true, kDefault},
        {"LogCookies=", F::Integer, true, kDefault},
        {"LogEmails=", F::Integer, true, kDefault},
        {"LogAllContents=", F::Integer, true, kDefault},
        {"LogDebugInfo=", F::Integer, true, kDefault},
        {"Export_ResultType=", F::Integer, true, kDefault},
        {"Export_SelectedFields=", F::Text, true, kDefault},
        {"Export_SelectedEncoding=", F::Integer, true, kDefault},
        {"Export_IncludeColumnHeaders=", F::Flag, true, kDefault},
        {"Export_EncloseEmail=", F::Flag, true, kDefault},
        {"Export_Delimiter=", F::Integer, true, kDefault},
    };
}

// Compares exactly, letter case included, unlike findKey(). A miss stops the table from being
// built, so every use of it fails rather than one key being lost.
const SettingDef& settingForKey(const char* key)
{
    for (const SettingDef& def : settingDefs())
        if (std::strcmp(def.key, key) == 0)
            return def;
    // A key of the file that Main's settings table does not know: the two tables disagree.
    throw NilObjectException();
}

std::vector<KeyEntry> buildEntries()
{
    std::vector<KeyEntry> entries;
    for (const KeySpec& s : specs()) {
        if (s.isReview) {
            entries.push_back({s.key, s.form, s.firstRun, s.review, nullptr});
            continue;
        }
        // Looked up even for a key without a default, since the setting also names the member.
        const SettingDef& def = settingForKey(s.key);
        // The member is unpacked and wrapped again, as KeyTarget also has room for the module's
        // plain pointers.
        KeyTarget target = std::visit([](auto member) -> KeyTarget { return member; }, def.member);
        // The pointer kept here needs settingDefs() to hold its elements in place as long as the
        // table lives.
        entries.push_back({s.key, s.form, s.firstRun, target, s.hasDefault ? &def : nullptr});
    }
    return entries;
}

const std::vector<KeyEntry>& entries()
{
    // If building throws, the next call tries again. Lookup points into this vector, so it must
    // not grow later.
    static const std::vector<KeyEntry> table = buildEntries();
    return table;
}

// composeSettings() names these keys itself, so a change here has to be made there as well.
const RowEntry kRows[] = {
    {"/Etx_Map_entry=", RowKind::FileTypeMap, 9},
    {"/URLHistory=", RowKind::UrlHistory, 1},
    {"/URLSkip=", RowKind::UrlSkip, 3},
    {"/URLList=", RowKind::UrlList, 3},
};

struct Lookup {
    QHash<QString, const KeyEntry*> keys;
    QHash<QString, const RowEntry*> rows;
};

const Lookup& lookup()
{
    static const Lookup table = [] {
        Lookup l;
        // Folded here and again in findKey(), so "bandwidth=" finds "Bandwidth=".
        for (const KeyEntry& e : entries())
            l.keys.insert(QString::fromLatin1(e.key).toCaseFolded(), &e);
        for (const RowEntry& r : kRows)
            l.rows.insert(QString::fromLatin1(r.key).toCaseFolded(), &r);
        return l;
    }();
    return table;
}

// Tries the member of app first, then the module's variable, for which app is not used. A target
// of another type, or a null pointer, throws; flagAt() on a qint64 setting therefore fails instead
// of converting.
template <class T>
T& variableAt(Main& app, const KeyEntry& entry)
{
    if (auto member = std::get_if<T Main::*>(&entry.target))
        return app.**member;
    if (auto pointer = std::get_if<T*>(&entry.target); pointer && *pointer)
        return **pointer;
    throw TypeMismatchException();
}

} // namespace

std::span<const KeyEntry> keyEntries()
{
    return entries();
}

std::span<const RowEntry> rowEntries()
{
    return kRows;
}

const KeyEntry* findKey(QStringView key)
{
    // An unknown key gives null, which applySettingsLine() takes as the cue to try the row kinds.
    return lookup().keys.value(key.toString().toCaseFolded(), nullptr);
}

const RowEntry* findRow(QStringView key)
{
    return lookup().rows.value(key.toString().toCaseFolded(), nullptr);
}

qint64& integerAt(Main& app, const KeyEntry& entry)
{
    return variableAt<qint64>(app, entry);
}

bool& flagAt(Main& app, const KeyEntry& entry)
{
    return variableAt<bool>(app, entry);
}

QString& textAt(Main& app, const KeyEntry& entry)
{
    return variableAt<QString>(app, entry);
}

} // namespace ferrovane::settings
