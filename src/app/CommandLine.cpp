/*
 * Sorts the program's arguments into one CommandLine: what to do, what to print and which
 * addresses to open. readCommandLine goes from left to right, collecting words without a leading
 * dash as addresses and stepping over Qt's own options, which optionName reduces to bare names for
 * lookup in the two tables. Help, version or an unknown option ends the reading at once with its
 * own text. Nothing is printed or opened here; that is left to the caller.
 */
#include "app/CommandLine.h"

namespace ferrovane::app {

namespace {

// The options Qt takes for itself, with one dash or two: those followed by a value, then those
// that stand alone. A value may also follow "=" (-style=fusion).
const QStringList kQtOptionsWithValue = {QStringLiteral("platform"),
                                         QStringLiteral("platformpluginpath"),
                                         QStringLiteral("platformtheme"),
                                         QStringLiteral("plugin"),
                                         QStringLiteral("qwindowgeometry"),
                                         QStringLiteral("qwindowicon"),
                                         QStringLiteral("qwindowtitle"),
                                         QStringLiteral("display"),
                                         QStringLiteral("geometry"),
                                         QStringLiteral("title"),
                                         QStringLiteral("name"),
                                         QStringLiteral("style"),
                                         QStringLiteral("stylesheet"),
                                         QStringLiteral("session"),
                                         QStringLiteral("qmljsdebugger")};
const QStringList kQtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                              QStringLiteral("nograb"),  QStringLiteral("dograb"),
                              QStringLiteral("sync"),    QStringLiteral("testability")};

// The option's name without its dashes and without an "=value".
QString optionName(const QString& argument, bool* hasValue)
{
    // The argument must start with a dash, as one character is cut in any case. "--platform=xcb"
    // gives "platform" with hasValue true; "-style" gives "style" with false.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    *hasValue = equals >= 0;
    return equals >= 0 ? name.left(equals) : name;
}

} // namespace

QString versionNumber()
{
    return QStringLiteral(FERROVANE_VERSION);
}

QString versionText()
{
    return QStringLiteral("Ferrovane ") + versionNumber() + u'\n';
}

QString helpText()
{
    return QStringLiteral("Usage: ferrovane [options] [URL...]\n"
                          "Collects the e-mail addresses published on web sites.\n"
                          "\n"
                          "Each URL opens a crawl window with it in the start box, ready to start.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     show this help and exit\n"
                          "  -v, --version  show the version and exit\n"
                          "\n"
                          "Started while it is already running, it brings its window to the front,\n"
                          "or opens the URLs given there.\n");
}

CommandLine readCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool addressesOnly = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // addressesOnly is tested first, so after "--" even "--help" is an address. Empty
        // arguments are dropped.
        if (addressesOnly || !a.startsWith(u'-')) {
            if (!a.isEmpty())
                line.addresses << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            addressesOnly = true;
            continue;
        }
        // The first deciding argument wins: "--help --bogus" shows the help, "--bogus --help" is
        // refused. Addresses read so far are discarded.
        if (a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("-help"))
            return {CommandLine::Action::ShowHelp, helpText(), {}};
        if (a == QLatin1String("-v") || a == QLatin1String("--version") || a == QLatin1String("-version"))
            return {CommandLine::Action::ShowVersion, versionText(), {}};
        bool hasValue = false;
        const QString name = optionName(a, &hasValue);
        if (kQtOptionsWithValue.contains(name)) {
            // In "-platform xcb" the value is the next argument and is skipped, or xcb would be
            // taken for an address. When the option comes last, i passes the end and the loop
            // stops.
            if (!hasValue)
                ++i;
            continue;
        }
        // A flag takes no value: "-sync" is skipped, while "-sync=1" goes on to be refused.
        if (kQtFlags.contains(name) && !hasValue)
            continue;
        return {CommandLine::Action::Refuse,
                QStringLiteral("ferrovane: unknown argument \"%1\"\nTry \"ferrovane --help\".\n").arg(a),
                {}};
    }
    // The action is still Run here, and the address list may be empty.
    return line;
}

} // namespace ferrovane::app
