/*
 * Reads, writes and clears one password through libsecret, after checking that a Secret Service
 * can be reached. The check opens a private connection to the session bus, limited in time, and
 * asks whether the service is running or could be started. Its result is kept in m_available, so
 * each store probes only once and does not notice a service that appears later. The three
 * operations share one schema and one set of attributes, which is how a read finds what a write
 * stored.
 */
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
    // SECRET_SCHEMA_NONE makes lookups match the schema's name as well as the attributes, so
    // changing either would leave passwords already stored out of reach.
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

// The variable arguments that end each libsecret call; the names must be those of the schema, and
// the null closes the list.
#define FERROVANE_ITEM_ATTRIBUTES "application", "Ferrovane", "item", "ProxyPassword", nullptr

// Asks the bus one question about the Secret Service's name; false when it does not answer.
bool askBus(GDBusConnection* bus, const char* method, GVariant* arguments, GVariant** reply)
{
    // On success the caller owns *reply and must unref it; on failure there is nothing to free.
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

// Lives on connectWithin's stack while both callbacks write to it.
struct PendingConnection {
    GDBusConnection* connection = nullptr;
    bool finished = false;
    bool timedOut = false;
};

void connectionReady(GObject*, GAsyncResult* result, gpointer data)
{
    auto* pending = static_cast<PendingConnection*>(data);
    // Failure and cancellation both give a null connection, which is all the caller looks at, so
    // the error is not asked for.
    pending->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    pending->finished = true;
}

gboolean connectionTimedOut(gpointer data)
{
    static_cast<PendingConnection*>(data)->timedOut = true;
    return G_SOURCE_REMOVE;
}

// A private connection to the session bus at address, given up when the bus has not taken it
// (authentication and greeting) within the probe's time.
GDBusConnection* connectWithin(const char* address, int timeoutMs)
{
    GMainContext* context = g_main_context_new();
    // GLib delivers the result to the context that is the thread's default when the call starts.
    // With a context of its own, the loop below runs only this connection's callbacks and timer,
    // not other events of the program.
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    PendingConnection pending;
    GSource* timer = g_timeout_source_new(guint(timeoutMs));
    g_source_set_callback(timer, connectionTimedOut, &pending, nullptr);
    g_source_attach(timer, context);
    g_dbus_connection_new_for_address(address,
                                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                                           | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, cancellable, connectionReady, &pending);
    // Ends on finished, not on timedOut: cancelling makes connectionReady come soon, and leaving
    // before it has run would let it write to a pending that is gone.
    while (!pending.finished) {
        if (pending.timedOut)
            g_cancellable_cancel(cancellable);
        // Blocks until something happens; the timer guarantees a wake-up when the bus stays
        // silent.
        g_main_context_iteration(context, TRUE);
    }
    g_source_destroy(timer);
    g_source_unref(timer);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return pending.connection;
}

bool secretServiceOnSessionBus()
{
    // Without an address GLib would try to launch a bus, which can wait for a long time.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address || std::strncmp(address, "autolaunch:", 11) == 0)
        return false;
    GDBusConnection* bus = connectWithin(address, kProbeTimeoutMs);
    if (!bus)
        return false;
    bool found = false;
    GVariant* reply = nullptr;
    // First whether the service is running now. If not, the second question finds one that the bus
    // would start on demand.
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
        // "&s" lends a pointer into the reply instead of copying, so the reply may be released
        // only after the loop.
        while (!found && g_variant_iter_next(names, "&s", &name))
            found = std::strcmp(name, kSecretsName) == 0;
        g_variant_iter_free(names);
        g_variant_unref(reply);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (found) {
        // libsecret talks over the shared session connection; losing the bus must not end the
        // program, as GLib's default for that connection would.
        if (GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(shared, FALSE);
            g_object_unref(shared);
        }
    }
    return found;
}

// Takes ownership of error and frees it; a null error means success.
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
    // Empty until the first call; a negative result is kept as well.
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
    // No password and no error means that the service answered but holds no such item.
    if (!password)
        return Status::NotFound;
    secret = QString::fromUtf8(password);
    // Wipes the memory before freeing it, which g_free would not do.
    secret_password_free(password);
    return Status::Ok;
}

CredentialStore::Status SecretServiceStore::write(const QString& secret)
{
    if (!available())
        return Status::Unavailable;
    GError* error = nullptr;
    const QByteArray bytes = secret.toUtf8();
    // An item with the same attributes is updated, so repeated writes leave one password.
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Ferrovane proxy password",
                               bytes.constData(), nullptr, &error, FERROVANE_ITEM_ATTRIBUTES);
    return finish(error);
}

CredentialStore::Status SecretServiceStore::remove()
{
    if (!available())
        return Status::Unavailable;
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, FERROVANE_ITEM_ATTRIBUTES);
    // Only the error counts: when there was nothing to clear, libsecret sets none and the result
    // is Ok.
    return finish(error);
}

template <>
CredentialStore& Seam<CredentialStore>::defaultInstance()
{
    static SecretServiceStore store;
    return store;
}

} // namespace ferrovane::platform
