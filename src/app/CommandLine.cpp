#include "app/CommandLine.h"

namespace ferrovane::app {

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
    return QStringLiteral(
        "Usage: ferrovane [options]\n"
        "Collects the e-mail addresses published on web sites.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "Started while it is already running, it brings its window to the front.\n");
}

CommandLine readCommandLine(const QStringList& arguments)
{
    for (const QString& a : arguments) {
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("-help"))
            return {CommandLine::Action::ShowHelp, helpText()};
        if (a == QLatin1String("-v") || a == QLatin1String("--version") || a == QLatin1String("-version"))
            return {CommandLine::Action::ShowVersion, versionText()};
    }
    return {};
}

CommandLine refuseLeftOver(const QStringList& leftOver)
{
    QStringList unknown = leftOver;
    unknown.removeAll(QStringLiteral("--"));
    if (unknown.isEmpty())
        return {};
    return {CommandLine::Action::Refuse,
            QStringLiteral("ferrovane: unknown argument \"%1\"\nTry \"ferrovane --help\".\n").arg(unknown.first())};
}

} // namespace ferrovane::app
