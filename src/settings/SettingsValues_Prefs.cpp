// The loading and saving of the settings file, and the proxy password's place in the
// credential store.
#include "settings/SettingsValues.h"

#include <cerrno>
#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <QStringDecoder>
#include <QThreadPool>

#include "base/Failure.h"
#include "base/FileIO.h"
#include "base/TextUtils.h"
#include "base/ThreadHandOver.h"
#include "platform/CredentialCalls.h"
#include "settings/SaveFileFactory.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsReader.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

using namespace ferrovane;
using namespace ferrovane::settings;
using platform::CredentialCalls;
using Status = platform::CredentialStore::Status;

namespace {

const QString kLoadPlace = QStringLiteral("[Main] LoadSettings (method)");
const QString kSavePlace = QStringLiteral("[Main] SaveSettings (method)");
const QString kSetAsideName = QStringLiteral("Preferences.unreadable");

FolderItem settingsFile(const FolderItem& folder)
{
    if (folder.isNil())
        throw NilObjectException();
    return folder.child(QString::fromLatin1(kSettingsFileName));
}

// Any item of that name, a dangling link included.
bool itemExists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Why bytes are no settings file: the writer writes UTF-8 text, never a NUL nor a byte that is
// not UTF-8. Empty when they may be one.
QString notSettingsText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (bytes.contains('\0') || utf8.hasError())
        return QStringLiteral("it holds binary data, not settings");
    return {};
}

// Moves the file aside under the first free name; returns the name, or empty with the reason.
QString setAside(const FolderItem& file, QString& reason)
{
    const QString folder = QFileInfo(file.path()).absolutePath();
    for (int i = 1; i <= 100; ++i) {
        const QString name = i == 1 ? kSetAsideName : kSetAsideName + u'.' + QString::number(i);
        const QString path = folder + u'/' + name;
        if (itemExists(path))
            continue;
        // rename(2) moves a folder as well as a file, and needs no right to read either.
        if (std::rename(QFile::encodeName(file.path()).constData(), QFile::encodeName(path).constData()) == 0)
            return name;
        reason = qt_error_string(errno);
        return {};
    }
    reason = QStringLiteral("no free name beside it");
    return {};
}

void showStop(const QString& message, const QString& explanation)
{
    moToolbox::Interface_ShowAlert(2, GenericStrings::kError(), message, explanation,
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr,
                                   true);
}

} // namespace

void ferrovane::SettingsValues::settingsUnreadable(const FolderItem& file, const QString& reason)
{
    QString why;
    const QString kept = setAside(file, why);
    const QString message = text::replaceFirst(GenericErrors::kError_SettingsUnreadable(), u"%1", reason);
    if (!kept.isEmpty()) {
        Log_Exception(kLoadPlace, ioFailureText(reason) + QStringLiteral("; the file is kept as ") + kept);
        showStop(message, text::replaceFirst(GenericErrors::kError_SettingsUnreadableComment(), u"%1", kept));
        return;
    }
    m_keepUnreadableSettings = true;
    Log_Exception(kLoadPlace, ioFailureText(reason) + QStringLiteral("; it could not be set aside (") + why
                                  + QStringLiteral("), so this run saves no settings"));
    showStop(message, GenericErrors::kError_SettingsNotSetAside());
}

void ferrovane::SettingsValues::Prefs_Load()
{
    Prefs_WaitForSaves();
    LoadState state;
    bool loaded = false;
    guarded(kLoadPlace, [&] {
        const FolderItem file = settingsFile(Folder_Prefs);
        setLoadDefaults(*this);
        if (file.isNil())
            return;

        // A first run writes the file of defaults and then reads it like any other. The factory
        // map stays in memory until the file is open for reading, so a run whose file cannot be
        // written or read back still has it.
        const bool firstRun = !itemExists(file.path());
        if (firstRun) {
            Map_Init();
            const WriteResult written = replaceFile(file.path(), composeSettings(*this, Layout::FirstRun));
            if (!written.ok)
                Log_Exception(kLoadPlace, ioFailureText(written.error));
        }

        const ReadResult read = readWholeFile(file.path());
        // No file at all: a first run that could not write one, already logged.
        if (!read.ok && !itemExists(file.path()))
            return;
        const QString trouble = read.ok ? notSettingsText(read.bytes) : read.error;
        if (!trouble.isEmpty()) {
            // The run starts as a first run does, the factory map included, so that its crawls
            // parse pages and its saves write whole settings; the old file is kept for the user.
            Map_Init();
            settingsUnreadable(file, trouble);
            return;
        }
        if (firstRun)
            etx_map.redim(0, 0);
        applySettingsFile(*this, read.bytes, state);
        // Without a file-type map no page is parsed, and each save would write the file without
        // one again: a file that gives none (empty, cut short, or saved so) gets the factory map.
        if (etx_map.lastRow() == 0)
            Map_Init();

        if (!state.legacyPassword) {
            QString password;
            // A store that answers late still gives the password, unless the user set one meanwhile.
            const std::weak_ptr<SettingsValues*> life = m_life;
            const Status status = CredentialCalls::read(password, [life](Status late, const QString& value) {
                const std::shared_ptr<SettingsValues*> alive = life.lock();
                if (!alive)
                    return;
                SettingsValues* self = *alive;
                if (self->m_storedProxyPassword || !self->Prefs_ProxyPassword.isEmpty())
                    return;
                if (late == Status::Ok) {
                    self->Prefs_ProxyPassword = value;
                    self->m_storedProxyPassword = value;
                } else if (late == Status::NotFound) {
                    self->m_storedProxyPassword = QString();
                }
            });
            if (status == Status::Ok) {
                Prefs_ProxyPassword = password;
                m_storedProxyPassword = password;
            } else if (status == Status::NotFound) {
                m_storedProxyPassword = QString();
            }
        }
        loaded = true;
    });
    // An older version kept the password in the file: move it to the store at once. Only after a
    // whole load, so that a save never writes back a file cut short by a failure.
    if (loaded && state.legacyPassword) {
        Prefs_Save();
        if (m_storedProxyPassword != Prefs_ProxyPassword)
            showStop(GenericErrors::kError_ProxyPasswordForThisRun(),
                     GenericErrors::kError_ProxyPasswordForThisRunComment());
    }
}

bool ferrovane::SettingsValues::storeProxyPassword()
{
    if (m_storedProxyPassword == Prefs_ProxyPassword)
        return true;
    // An item whose content could not be read is never removed on a guess.
    if (Prefs_ProxyPassword.isEmpty() && !m_storedProxyPassword)
        return true;
    const Status stored = Prefs_ProxyPassword.isEmpty() ? CredentialCalls::remove()
                                                        : CredentialCalls::write(Prefs_ProxyPassword);
    if (stored == Status::Ok) {
        m_storedProxyPassword = Prefs_ProxyPassword;
        return true;
    }
    if (!Prefs_ProxyPassword.isEmpty() && !m_proxyPasswordNotStoredLogged) {
        m_proxyPasswordNotStoredLogged = true;
        Log_Exception(kSavePlace, stored == Status::Unavailable ? QStringLiteral(
                                      "No credential store: the proxy password is kept for this run only")
                                  : stored == Status::NoAnswer
                                      ? QStringLiteral("The credential store did not answer within a second: "
                                                       "the proxy password is kept for this run only")
                                      : QStringLiteral("The credential store refused the proxy password: "
                                                       "it is kept for this run only"));
    }
    return false;
}

namespace {

// The background saves: one thread, so that they reach the file one at a time and in order.
QThreadPool& backgroundSaves()
{
    static QThreadPool pool;
    static const bool oneAtATime = (pool.setMaxThreadCount(1), true);
    Q_UNUSED(oneAtATime);
    return pool;
}

} // namespace

ferrovane::SettingsValues::~SettingsValues()
{
    Prefs_WaitForSaves();
}

void ferrovane::SettingsValues::Prefs_WaitForSaves()
{
    backgroundSaves().waitForDone();
}

void ferrovane::SettingsValues::Prefs_Save()
{
    saveSettings(false);
}

void ferrovane::SettingsValues::Prefs_SaveInBackground()
{
    saveSettings(true);
}

void ferrovane::SettingsValues::saveSettings(bool inBackground)
{
    // A save never overtakes one asked for before it; background saves keep their order on
    // their one thread, so only a save made here waits for them.
    if (!inBackground)
        Prefs_WaitForSaves();
    guarded(kSavePlace, [&] {
        const FolderItem file = settingsFile(Folder_Prefs);
        if (file.isNil() || m_keepUnreadableSettings)
            return;
        const QByteArray bytes = composeSettings(*this, Layout::Saved);
        storeProxyPassword();

        // The folder is made at start-up; make it again if it has gone since.
        fileio::makePrivateFolder(Folder_Prefs.path());
        if (!inBackground) {
            const WriteResult written = replaceFile(file.path(), bytes);
            if (!written.ok)
                Log_Exception(kSavePlace, ioFailureText(written.error));
            return;
        }
        // The sync to disk takes tens of milliseconds on a busy disk; the log is written on the
        // event loop's thread, by values that still exist.
        const std::weak_ptr<SettingsValues*> life = m_life;
        backgroundSaves().start(handedOver([life, path = file.path(), bytes] {
            const WriteResult written = replaceFile(path, bytes);
            if (written.ok || !QCoreApplication::instance())
                return;
            QMetaObject::invokeMethod(QCoreApplication::instance(), handedOver([life, error = written.error] {
                                          if (const std::shared_ptr<SettingsValues*> alive = life.lock())
                                              (*alive)->Log_Exception(kSavePlace, ioFailureText(error));
                                      }),
                                      Qt::QueuedConnection);
        }));
    });
}
