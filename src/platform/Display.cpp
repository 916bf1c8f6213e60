/*
 * Works out from the environment and the arguments whether windows can open, and holds Qt's log
 * output while its platform starts. displayEnvironment gathers the settings that displayAvailable
 * and noDisplayMessage go by. DisplayStartGuard installs holdMessage, which queues messages in
 * g_held until started() puts the earlier handler back and replays them. The handler is a plain
 * function without an object, so this state is global and serves one guard at a time.
 */
#include "platform/Display.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QtGlobal>

namespace ferrovane::platform {

namespace {

// Qt platforms that draw without a window system.
bool drawsOffScreen(const QString& name)
{
    static const QStringList names = {QStringLiteral("offscreen"),   QStringLiteral("minimal"),
                                      QStringLiteral("minimalegl"),  QStringLiteral("vnc"),
                                      QStringLiteral("linuxfb"),     QStringLiteral("eglfs"),
                                      QStringLiteral("vkkhrdisplay")};
    return names.contains(name);
}

// A message context carries bare pointers that need not outlive the handler call, so the texts are
// copied here.
struct HeldMessage {
    QtMsgType type;
    QString text;
    QByteArray file, function, category;
    int line;
};

QtMessageHandler g_previous = nullptr;
QString g_programName;
std::vector<HeldMessage>* g_held = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt aborts once the handler of a fatal message returns, so this branch must not return. _Exit
    // runs no destructors or exit handlers and need not flush stdio, hence the explicit flush. The
    // empty argument list is enough because the message uses only the display variables.
    if (type == QtFatalMsg) {
        const QString line = noDisplayMessage(g_programName, displayEnvironment({}));
        std::fprintf(stderr, "%s\n", qPrintable(line));
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_held->push_back({type, text, context.file, context.function, context.category, context.line});
}

} // namespace

DisplayEnvironment displayEnvironment(const QStringList& arguments)
{
    DisplayEnvironment e;
    e.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A trailing "-platform" with no value is ignored, and the last of several wins:
        // "-platform xcb --platform=offscreen" gives "offscreen".
        if ((a == QLatin1String("-platform") || a == QLatin1String("--platform")) && i + 1 < arguments.size())
            e.platform = arguments[i + 1];
        else if (a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform=")))
            e.platform = a.mid(a.indexOf(u'=') + 1);
    }
    e.display = qEnvironmentVariable("DISPLAY");
    e.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    return e;
}

bool displayAvailable(const DisplayEnvironment& environment)
{
    // The platform may be a list to try in turn ("wayland;xcb"), each with options after ':'.
    const QStringList candidates = environment.platform.split(u';', Qt::SkipEmptyParts);
    if (candidates.isEmpty())
        return !environment.display.isEmpty() || !environment.waylandDisplay.isEmpty();
    for (const QString& candidate : candidates) {
        // Only the name before the first ':' counts, so "vnc:size=800x600" is judged as "vnc".
        const QString name = candidate.section(u':', 0, 0).trimmed();
        if (drawsOffScreen(name))
            return true;
        if (name == QLatin1String("xcb")) {
            if (!environment.display.isEmpty())
                return true;
            // Without DISPLAY, xcb is passed over but a later candidate may still do:
            // "xcb;offscreen" gives true, "xcb" alone false.
            continue;
        }
        // A Wayland compositor may be found without the variable; other platforms are Qt's to judge.
        return true;
    }
    return false;
}

QString noDisplayMessage(const QString& programName, const DisplayEnvironment& environment)
{
    if (!environment.display.isEmpty())
        return QStringLiteral("%1: cannot open the display \"%2\"").arg(programName, environment.display);
    if (!environment.waylandDisplay.isEmpty())
        return QStringLiteral("%1: cannot open the Wayland display \"%2\"")
            .arg(programName, environment.waylandDisplay);
    return QStringLiteral("%1: no display to show windows on (neither DISPLAY nor WAYLAND_DISPLAY is set)")
        .arg(programName);
}

DisplayStartGuard::DisplayStartGuard(QString programName)
{
    g_programName = std::move(programName);
    // The list must exist before the handler is installed, because holdMessage uses it unchecked.
    g_held = new std::vector<HeldMessage>;
    g_previous = qInstallMessageHandler(holdMessage);
}

DisplayStartGuard::~DisplayStartGuard()
{
    started();
}

void DisplayStartGuard::started()
{
    // A null list means the messages were already passed on, so the destructor's call after an
    // explicit started() does nothing.
    if (!g_held)
        return;
    // The earlier handler returns before the replay, so nothing replayed or newly reported lands
    // in the list being emptied.
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage>* held = g_held;
    g_held = nullptr;
    for (HeldMessage& m : *held) {
        QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                   m.category.constData());
        if (g_previous)
            g_previous(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    delete held;
}

} // namespace ferrovane::platform
