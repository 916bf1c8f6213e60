// The program's command line. Read before Qt starts, so that --help and --version answer
// without a display and without reaching a running copy of the program.
#pragma once

#include <QString>
#include <QStringList>

namespace ferrovane::app {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // What to print: the help or version text, or why the arguments are refused.
    QString text;
};

// Before Qt starts; arguments without the program's name. Qt's own options (-platform,
// -session, ...) are left for Qt.
CommandLine readCommandLine(const QStringList& arguments);

// After Qt has taken its own options: anything left is not understood.
CommandLine refuseLeftOver(const QStringList& leftOver);

// The version number, "1.3.5", and the line --version prints.
QString versionNumber();
QString versionText();
QString helpText();

} // namespace ferrovane::app
