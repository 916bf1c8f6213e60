// On Linux an activity is a logind inhibitor lock ("idle:sleep"), held as long as its file
// descriptor stays open. Without a system bus or logind the activity is empty.
#include "platform/Activity.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QFileInfo>

namespace ferrovane::platform {

namespace {

// Whether a system bus can be reached without waiting: only local sockets are tried, and a
// socket path must exist (connecting to an absent bus can otherwise stall or start one).
bool systemBusReachable()
{
    if (!QCoreApplication::instance())
        return false;
    const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty())
        return QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))
               || QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:"))
            continue;
        for (const QByteArray& option : entry.mid(5).split(',')) {
            if (option.startsWith("abstract="))
                return true;
            if (option.startsWith("path=") && QFileInfo::exists(QFile::decodeName(option.mid(5))))
                return true;
        }
    }
    return false;
}

class LogindActivity : public Activity {
public:
    bool isHeld() const override { return m_lock.isValid(); }

    // Asks without waiting; the lock arrives with the reply. A reply after the activity has
    // ended is dropped, and with it the lock.
    void request(const QString& reason)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << QStringLiteral("idle:sleep") << QStringLiteral("Ferrovane") << reason
             << QStringLiteral("block");
        m_context = std::make_unique<QObject>();
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call, 5000),
                                                    m_context.get());
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_context.get(),
                         [this](QDBusPendingCallWatcher* w) {
                             const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
                             if (reply.isValid())
                                 m_lock = reply.value();
                             w->deleteLater();
                         });
    }

private:
    QDBusUnixFileDescriptor m_lock;
    // Declared last so that it goes first: no reply reaches a half-destroyed activity.
    std::unique_ptr<QObject> m_context;
};

class LogindActivities : public ActivityService {
public:
    std::shared_ptr<Activity> begin(const QString& reason) override
    {
        auto activity = std::make_shared<LogindActivity>();
        if (systemBusReachable() && QDBusConnection::systemBus().isConnected())
            activity->request(reason);
        return activity;
    }
};

class RecordedActivity : public Activity {
public:
    explicit RecordedActivity(std::shared_ptr<int> alive)
        : m_alive(std::move(alive))
    {
        ++*m_alive;
    }
    ~RecordedActivity() override { --*m_alive; }
    bool isHeld() const override { return true; }

private:
    std::shared_ptr<int> m_alive;
};

} // namespace

ProcessInfo currentProcess()
{
    return {QCoreApplication::applicationPid(), QCoreApplication::applicationName()};
}

std::shared_ptr<Activity> RecordingActivityService::begin(const QString& reason)
{
    reasons << reason;
    return std::make_shared<RecordedActivity>(m_alive);
}

template <>
ActivityService& Seam<ActivityService>::defaultInstance()
{
    static LogindActivities activities;
    return activities;
}

} // namespace ferrovane::platform
