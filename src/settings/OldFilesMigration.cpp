/*
 * Copies a settings file and three folders of logs from their old places to the present ones as
 * UTF-8, then moves each original into the folder for old files. run() wraps steps(), which takes
 * the settings file first and the folders after it. An original is moved only once its copying is
 * through, so what a run cut short by an IoFailure did not finish is found again at the next one.
 * The progress window opens with the first thing found and closes whether the steps succeed or
 * throw.
 */
#include "settings/OldFilesMigration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "settings/SettingsValues.h"
#include "base/Failure.h"
#include "platform/Folders.h"
#include "platform/ProgressIndicator.h"
#include "settings/SaveFileFactory.h"
#include "settings/SettingsFile.h"
#include "text/Catalogue.h"

namespace ferrovane::settings {

namespace {

// Must match the numbering in steps(): the settings file is step 1, the folders are 2 to 4.
constexpr int kSteps = 4;

// A file that could not be read or written; ends the run.
struct IoFailure {
    QString reason;
};

const FolderItem& required(const FolderItem& folder)
{
    if (folder.isNil())
        throw NilObjectException();
    return folder;
}

FolderItem rootFolder(const QString& path)
{
    if (path.isEmpty())
        throw NilObjectException();
    return FolderItem(path);
}

// The names a folder's ".hidden" file lists, one a line, as file managers hide them.
QSet<QString> hiddenNames(const QString& folder)
{
    QSet<QString> names;
    QFile list(folder + QStringLiteral("/.hidden"));
    // Without a list that can be opened the set stays empty, and only a leading dot hides an item.
    if (list.open(QIODevice::ReadOnly))
        for (const QByteArray& line : list.readAll().split('\n'))
            if (!line.isEmpty())
                names.insert(QString::fromUtf8(line));
    return names;
}

bool isHidden(const QFileInfo& item, const QSet<QString>& listed)
{
    return item.fileName().startsWith(u'.') || listed.contains(item.fileName());
}

// Any item of that name, a dangling link included.
bool itemExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

OldFilesMigration::OldFilesMigration(ferrovane::SettingsValues& app, const QByteArray& encoding)
    : m_app(app)
    , m_converter(encoding)
{
}

void OldFilesMigration::run()
{
    const QString place = placeText("Main", "Prefs_CopyOldFiles");
    try {
        guarded(place, [&] {
            // The window goes before the error-log line is written.
            try {
                steps();
            } catch (...) {
                closeWindow();
                throw;
            }
        });
    } catch (const IoFailure& failure) {
        // Caught outside guarded, so a failed read or write is logged here with its own text;
        // other exceptions are left to guarded.
        m_app.Log_Exception(place, ioFailureText(failure.reason));
    }
    closeWindow();
}

void OldFilesMigration::steps()
{
    copySettingsFile();
    copyLogFolder("Connection Logs", m_app.Folder_ConnectionLogs, 2);
    copyLogFolder("Contents Logs", m_app.Folder_Contents, 3);
    copyLogFolder("Error Logs", m_app.Folder_ErrorLogs, 4);
}

void OldFilesMigration::copySettingsFile()
{
    const FolderItem preferences = rootFolder(platform::folders().preferences());
    const FolderItem oldFile = preferences.child(QStringLiteral("Ferrovane Preferences"));
    const FolderItem newFile = required(m_app.Folder_Prefs).child(QString::fromLatin1(kSettingsFileName));
    // An existing new file wins: the old one is then neither copied nor moved.
    if (!oldFile.exists() || itemExists(newFile.path()))
        return;
    openWindow(0);
    writeText(newFile, m_converter.toUtf8(readText(oldFile)));
    setAside(oldFile);
    platform::progressIndicator().setValue(1);
}

void OldFilesMigration::copyLogFolder(const char* oldName, const FolderItem& destination, int step)
{
    const FolderItem application = rootFolder(platform::folders().application());
    const FolderItem oldFolder = application.child(QString::fromLatin1(oldName));
    if (!oldFolder.exists() || isHidden(QFileInfo(oldFolder.path()), hiddenNames(application.path())))
        return;
    // The window starts at the steps already behind: with only "Error Logs" found, step 4 opens it
    // at 3 of 4.
    openWindow(step - 1);
    const FolderItem& target = required(destination);
    const QSet<QString> hidden = hiddenNames(oldFolder.path());
    // Sub-folders are neither copied nor entered; they go to "Old files" with their folder.
    const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList items = QDir(oldFolder.path()).entryInfoList(filter, QDir::Name);
    for (const QFileInfo& item : items) {
        if (item.isDir())
            continue;
        // Read before the tests below, so even a file that will not be copied has to be readable
        // before the folder is moved.
        const QByteArray text = m_converter.toUtf8(readText(FolderItem(item.filePath())));
        const FolderItem copy = target.child(item.fileName());
        // Targets already there are kept, which lets a repeated run pass over what an earlier one
        // copied.
        if (!itemExists(copy.path()) && !isHidden(item, hidden))
            writeText(copy, text);
    }
    setAside(oldFolder);
    platform::progressIndicator().setValue(step);
}

void OldFilesMigration::openWindow(int value)
{
    if (m_windowOpen)
        return;
    platform::progressIndicator().show(Multilingua::kUpdatingPreferences(), value, kSteps);
    m_windowOpen = true;
}

void OldFilesMigration::closeWindow()
{
    if (!m_windowOpen)
        return;
    // Cleared first, so that a second call from run() does nothing.
    m_windowOpen = false;
    platform::progressIndicator().close();
}

QByteArray OldFilesMigration::readText(const FolderItem& file) const
{
    QFile in(file.path());
    if (!in.open(QIODevice::ReadOnly))
        throw IoFailure{in.errorString()};
    const QByteArray bytes = in.readAll();
    // readAll() returns what it got before an error; unchecked, a cut-off text would be stored and
    // the original moved away.
    if (in.error() != QFileDevice::NoError)
        throw IoFailure{in.errorString()};
    return bytes;
}

void OldFilesMigration::writeText(const FolderItem& file, const QByteArray& text) const
{
    const WriteResult written = replaceFile(file.path(), text);
    if (!written.ok)
        throw IoFailure{written.error};
}

// Moves item into "Old files" under its own name, or beside an item of that name as "name 2",
// "name 3" and so on, so that a later start does not find it again. A move that fails leaves it.
void OldFilesMigration::setAside(const FolderItem& item) const
{
    const FolderItem& trash = required(m_app.Folder_Trash);
    QString name = item.name();
    // With "Error Logs" taken the next try is "Error Logs 2"; when "Error Logs 999" is taken too,
    // the item stays where it is.
    for (int n = 2; itemExists(trash.child(name).path()); ++n) {
        if (n > 999)
            return;
        name = item.name() + QStringLiteral(" %1").arg(n);
    }
    QDir().rename(item.path(), trash.child(name).path());
}

} // namespace ferrovane::settings
