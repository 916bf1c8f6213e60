// Main's loading and saving of the settings file, and the proxy password's place in the
// credential store.
#include "app/Main.h"

#include <QFile>

#include "base/Failure.h"
#include "base/FileIO.h"
#include "platform/CredentialStore.h"
#include "settings/SaveFileFactory.h"
#include "settings/SettingsFile.h"

using namespace ferrovane;
using namespace ferrovane::settings;

namespace {

const QString kLoadPlace = QStringLiteral("[Main] LoadSettings (method)");
const QString kSavePlace = QStringLiteral("[Main] SaveSettings (method)");

FolderItem settingsFile(const FolderItem& folder)
{
    if (folder.isNil())
        throw NilObjectException();
    return folder.child(QString::fromLatin1(kSettingsFileName));
}

} // namespace

void Main::Prefs_Load()
{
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
        const bool firstRun = !file.exists();
        if (firstRun) {
            Map_Init();
            const WriteResult written = replaceFile(file.path(), composeSettings(*this, Layout::FirstRun));
            if (!written.ok)
                Log_Exception(kLoadPlace, ioFailureText(written.error));
        }

        QFile in(file.path());
        if (!in.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            Log_Exception(kLoadPlace, ioFailureText(in.errorString()));
            return;
        }
        in.close();
        if (firstRun)
            etx_map.redim(0, 0);
        applySettingsFile(*this, bytes, state);

        if (!state.legacyPassword) {
            QString password;
            if (platform::credentialStore().read(password) == platform::CredentialStore::Status::Ok)
                Prefs_ProxyPassword = password;
        }
        loaded = true;
    });
    // An older version kept the password in the file: move it to the store at once. Only after a
    // whole load, so that a save never writes back a file cut short by a failure.
    if (loaded && state.legacyPassword)
        Prefs_Save();
}

void Main::Prefs_Save()
{
    guarded(kSavePlace, [&] {
        const FolderItem file = settingsFile(Folder_Prefs);
        if (file.isNil())
            return;
        const QByteArray bytes = composeSettings(*this, Layout::Saved);

        using Status = platform::CredentialStore::Status;
        platform::CredentialStore& store = platform::credentialStore();
        const Status stored = Prefs_ProxyPassword.isEmpty() ? store.remove() : store.write(Prefs_ProxyPassword);
        if (stored != Status::Ok && !Prefs_ProxyPassword.isEmpty() && !m_proxyPasswordNotStoredLogged) {
            m_proxyPasswordNotStoredLogged = true;
            Log_Exception(kSavePlace,
                          stored == Status::Unavailable
                              ? QStringLiteral("No credential store: the proxy password is kept for this run only")
                              : QStringLiteral("The credential store refused the proxy password: "
                                               "it is kept for this run only"));
        }

        // The folder is made at start-up; make it again if it has gone since.
        fileio::makePrivateFolder(Folder_Prefs.path());
        const WriteResult written = replaceFile(file.path(), bytes);
        if (!written.ok)
            Log_Exception(kSavePlace, ioFailureText(written.error));
    });
}
