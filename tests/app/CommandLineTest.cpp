// The command line as read before Qt starts, and what is left once Qt has taken its options.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using ferrovane::app::CommandLine;

// Each row pairs an argument list with the action it must give. A row with "--version" before
// "--help" gives ShowVersion, so the first of the two decides.
TEST(CommandLine, HelpAndVersionAnswerWhereverTheyStand)
{
    struct Case {
        QStringList arguments;
        CommandLine::Action action;
    };
    // In the row "-platform offscreen --version", "offscreen" is taken as the value of "-platform"
    // and the reading goes on to "--version". After "--" nothing counts as an option any more, so
    // "--help" there gives Run.
    const Case cases[] = {
        {{}, CommandLine::Action::Run},
        {{"--help"}, CommandLine::Action::ShowHelp},
        {{"-h"}, CommandLine::Action::ShowHelp},
        {{"--version"}, CommandLine::Action::ShowVersion},
        {{"-v"}, CommandLine::Action::ShowVersion},
        {{"-platform", "offscreen", "--version"}, CommandLine::Action::ShowVersion},
        {{"--version", "--help"}, CommandLine::Action::ShowVersion},
        {{"--", "--help"}, CommandLine::Action::Run},
        {{"-style", "fusion"}, CommandLine::Action::Run},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ferrovane::app::readCommandLine(c.arguments).action, c.action)
            << c.arguments.join(u' ').toStdString();
}

TEST(CommandLine, TextsNameTheProgramAndItsOptions)
{
    // The whole text is compared, with its line end, so a new version number has to be entered
    // here as well.
    EXPECT_EQ(ferrovane::app::readCommandLine({"--version"}).text, QStringLiteral("Ferrovane 1.3.5\n"));
    const QString help = ferrovane::app::readCommandLine({"--help"}).text;
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: ferrovane [options] [URL...]\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("--version")));
}

// What is neither Qt's nor the program's own option is an address to open; Qt's options and
// their values are left for Qt; anything else that looks like an option is refused by name,
// before Qt (and a display) is needed.
TEST(CommandLine, AddressesAreKeptInOrderAndUnknownOptionsRefusedByName)
{
    struct Case {
        QStringList arguments;
        CommandLine::Action action;
        QStringList addresses;
        // Null where the line is accepted; the text is then not looked at.
        const char* refused;
    };
    // "-platform" and "--platform" both take the next argument as their value, while "-reverse"
    // takes none: in "-reverse h.example" the address is kept, and "-reverse=1" is refused. An
    // empty argument is dropped without a refusal. In "h.example -x" the expected list is empty,
    // so a refused line gives no addresses, not even those read before the bad argument.
    const Case cases[] = {
        {{"http://example.org/"}, CommandLine::Action::Run, {"http://example.org/"}, nullptr},
        {{"a.example", "http://b.example/x[1-3].html"},
         CommandLine::Action::Run,
         {"a.example", "http://b.example/x[1-3].html"},
         nullptr},
        {{"-platform", "offscreen", "h.example"}, CommandLine::Action::Run, {"h.example"}, nullptr},
        {{"--platform", "xcb", "-style=fusion", "-reverse", "h.example"},
         CommandLine::Action::Run,
         {"h.example"},
         nullptr},
        {{"-session", "1234", "-display", ":3"}, CommandLine::Action::Run, {}, nullptr},
        {{"--", "--not-an-option"}, CommandLine::Action::Run, {"--not-an-option"}, nullptr},
        {{""}, CommandLine::Action::Run, {}, nullptr},
        {{"--bogus"}, CommandLine::Action::Refuse, {}, "--bogus"},
        {{"h.example", "-x"}, CommandLine::Action::Refuse, {}, "-x"},
        {{"-"}, CommandLine::Action::Refuse, {}, "-"},
        {{"-reverse=1"}, CommandLine::Action::Refuse, {}, "-reverse=1"},
    };
    for (const Case& c : cases) {
        // The joined arguments label a failure, since the rows share the same checks.
        const std::string name = c.arguments.join(u' ').toStdString();
        const CommandLine line = ferrovane::app::readCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.addresses, c.addresses) << name;
        if (c.refused) {
            // Only the start is fixed: the refused argument in quotes and a line end. The check
            // below asks that "--help" is mentioned somewhere in the text.
            EXPECT_TRUE(line.text.startsWith(
                QStringLiteral("ferrovane: unknown argument \"%1\"\n").arg(QLatin1String(c.refused))))
                << line.text.toStdString();
            EXPECT_TRUE(line.text.contains(QStringLiteral("--help"))) << name;
        }
    }
}
