#include "platform/CredentialStore.h"

#include <cstdlib>
#include <cstring>

// GLib's headers use "signals" as a member name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace ferrovane::platform {

namespace {

constexpr const char* kSecretsName = "org.freedesktop.secrets";
// How long the session bus may take to answer the probe.
constexpr int kProbeTimeoutMs = 2000;

const SecretSchema* schema()
{
    static const SecretSchema s = {
        "org.talvenor.Ferrovane",
        SECRET_SCHEMA_NONE,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"item", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &s;
}

#define FERROVANE_ITEM_ATTRIBUTES "application", "Ferrovane", "item", "ProxyPassword", nullptr

// Asks the bus one question about the Secret Service's name; false when it does not answer.
bool askBus(GDBusConnection* bus, const char* method, GVariant* arguments, GVariant** reply)
{
    GError* error = nullptr;
    *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", method, arguments, nullptr,
                                         G_DBUS_CALL_FLAGS_NO_AUTO_START, kProbeTimeoutMs, nullptr, &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    return *reply != nullptr;
}

bool secretServiceOnSessionBus()
{
    // Without an address GLib would try to launch a bus, which can wait for a long time.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address || std::strncmp(address, "autolaunch:", 11) == 0)
        return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error)
            g_error_free(error);
        return false;
    }
    // The connection is shared with libsecret; losing the bus must not end the program.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    bool found = false;
    GVariant* reply = nullptr;
    if (askBus(bus, "NameHasOwner", g_variant_new("(s)", kSecretsName), &reply)) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        found = owned;
        g_variant_unref(reply);
    }
    if (!found && askBus(bus, "ListActivatableNames", nullptr, &reply)) {
        GVariantIter* names = nullptr;
        g_variant_get(reply, "(as)", &names);
        const gchar* name = nullptr;
        while (!found && g_variant_iter_next(names, "&s", &name))
            found = std::strcmp(name, kSecretsName) == 0;
        g_variant_iter_free(names);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return found;
}

CredentialStore::Status finish(GError* error)
{
    if (!error)
        return CredentialStore::Status::Ok;
    g_error_free(error);
    return CredentialStore::Status::Failed;
}

} // namespace

bool SecretServiceStore::available()
{
    if (!m_available)
        m_available = secretServiceOnSessionBus();
    return *m_available;
}

CredentialStore::Status SecretServiceStore::read(QString& secret)
{
    if (!available())
        return Status::Unavailable;
    GError* error = nullptr;
    gchar* password = secret_password_lookup_sync(schema(), nullptr, &error, FERROVANE_ITEM_ATTRIBUTES);
    if (error)
        return finish(error);
    if (!password)
        return Status::NotFound;
    secret = QString::fromUtf8(password);
    secret_password_free(password);
    return Status::Ok;
}

CredentialStore::Status SecretServiceStore::write(const QString& secret)
{
    if (!available())
        return Status::Unavailable;
    GError* error = nullptr;
    const QByteArray bytes = secret.toUtf8();
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Ferrovane proxy password", bytes.constData(),
                               nullptr, &error, FERROVANE_ITEM_ATTRIBUTES);
    return finish(error);
}

CredentialStore::Status SecretServiceStore::remove()
{
    if (!available())
        return Status::Unavailable;
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, FERROVANE_ITEM_ATTRIBUTES);
    return finish(error);
}

template <>
CredentialStore& Seam<CredentialStore>::defaultInstance()
{
    static SecretServiceStore store;
    return store;
}

} // namespace ferrovane::platform
