// The program's command line. Read whole before Qt starts, so that --help, --version and a
// refused argument answer without a display and without reaching a running copy of the program.
#pragma once

#include <QString>
#include <QStringList>

namespace ferrovane::app {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // What to print: the help or version text, or why the arguments are refused.
    QString text;
    // The addresses given, in order: each opens a crawl window with it in the start box.
    QStringList addresses;
};

// Arguments without the program's name. Qt's own options (-platform xcb, -style=fusion,
// -session id, ...) are left for Qt; an argument after "--" is an address whatever it looks like.
CommandLine readCommandLine(const QStringList& arguments);

// The version number, "1.3.5", and the line --version prints.
QString versionNumber();
QString versionText();
QString helpText();

} // namespace ferrovane::app
