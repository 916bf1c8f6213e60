/*
 * Checks how the Secret Service credential store behaves depending on what stands behind the
 * session bus address. A guard object changes the environment variable, and each store is created
 * while the guard is alive, so it meets the address under test. The cases go from no usable
 * address, through a socket that stays mute, to a private bus daemon started for the test. On that
 * daemon the store must report itself available only once a connection owns the Secret Service's
 * name.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/CredentialStore.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using ferrovane::platform::CredentialStore;
using ferrovane::platform::SecretServiceStore;

namespace {

// Sets DBUS_SESSION_BUS_ADDRESS (or removes it) for its lifetime.
class BusAddress {
public:
    // A null value removes the variable, while an empty string sets it to empty, and the two are
    // tested separately. The old value is copied because setenv may invalidate the pointer that
    // getenv returned.
    explicit BusAddress(const char* value)
    {
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            m_old = old;
        if (value)
            setenv("DBUS_SESSION_BUS_ADDRESS", value, 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~BusAddress()
    {
        if (m_old)
            setenv("DBUS_SESSION_BUS_ADDRESS", m_old->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    // Empty when the variable was not set at all, so the destructor removes it again instead of
    // leaving an empty value behind.
    std::optional<std::string> m_old;
};

} // namespace

// Without a session bus that answers, the store says so at once and never launches a bus.
TEST(SecretServiceStore, WithoutASessionBusEveryCallIsUnavailable)
{
    // The cast gives all four entries the same type, since the list could not be deduced from a
    // bare nullptr beside string literals.
    for (const char* address :
         {static_cast<const char*>(nullptr), "", "autolaunch:", "unix:path=/nonexistent/bus"}) {
        BusAddress bus(address);
        SecretServiceStore store;
        QString secret = QStringLiteral("unchanged");
        EXPECT_EQ(store.read(secret), CredentialStore::Status::Unavailable)
            << (address ? address : "(unset)");
        // A failed read must leave the caller's string as it was.
        EXPECT_EQ(secret, QStringLiteral("unchanged"));
        EXPECT_EQ(store.write(QStringLiteral("pw")), CredentialStore::Status::Unavailable);
        EXPECT_EQ(store.remove(), CredentialStore::Status::Unavailable);
    }
}

// A socket that takes the connection but never speaks, as a hung bus does: the probe gives up.
TEST(SecretServiceStore, SilentBusIsGivenUp)
{
    // Declared before the server, so the socket is closed before its directory is removed.
    QTemporaryDir dir;
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(dir.filePath(QStringLiteral("bus"))));
    const QByteArray address = "unix:path=" + silent.fullServerName().toUtf8();
    BusAddress env(address.constData());
    SecretServiceStore store;
    EXPECT_EQ(store.write(QStringLiteral("pw")), CredentialStore::Status::Unavailable);
}

// A private session bus answers; the store counts as there only while the Secret Service's name
// is owned on it.
TEST(SecretServiceStore, ProbeAsksTheSessionBusForTheSecretService)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("bus.conf"));
    {
        // The inner block closes the file, so the configuration is completely written before the
        // daemon reads it.
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The socket is created in the temporary directory, away from the user's own bus. The
        // policy lets any client own any name, which the RequestName call below needs.
        f.write(
            "<busconfig><type>session</type><listen>unix:dir=" + dir.path().toUtf8()
            + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
    }
    QProcess bus;
    // Without --nofork the daemon would detach and the kill at the end would miss it. The chosen
    // address is printed to standard output, where the loop below waits for a full line.
    bus.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted());
    while (!bus.canReadLine() && bus.waitForReadyRead(10000)) {}
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    {
        BusAddress env(address.constData());
        // The bus answers here, so this shows that a working bus alone is not enough.
        EXPECT_FALSE(SecretServiceStore().available()) << "no Secret Service on the bus";

        GError* error = nullptr;
        // A connection of its own is opened to play the service. The bus ties a name to the
        // connection that owns it, so it has to stay open until the second probe is done.
        GDBusConnection* owner = g_dbus_connection_new_for_address_sync(
            address.constData(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                 | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        ASSERT_NE(owner, nullptr) << (error ? error->message : "");
        GVariant* reply = g_dbus_connection_call_sync(owner, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.secrets", 0u),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        ASSERT_NE(reply, nullptr) << (error ? error->message : "");
        g_variant_unref(reply);
        EXPECT_TRUE(SecretServiceStore().available());
        // Closing the connection gives up the name, and the unref then drops the test's own
        // reference.
        g_dbus_connection_close_sync(owner, nullptr, nullptr);
        g_object_unref(owner);
    }
    bus.kill();
    bus.waitForFinished();
}
