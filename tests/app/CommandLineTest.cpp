// The command line as read before Qt starts, and what is left once Qt has taken its options.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using ferrovane::app::CommandLine;

TEST(CommandLine, HelpAndVersionAnswerWhereverTheyStand)
{
    struct Case {
        QStringList arguments;
        CommandLine::Action action;
    };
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
        EXPECT_EQ(ferrovane::app::readCommandLine(c.arguments).action, c.action) << c.arguments.join(u' ').toStdString();
}

TEST(CommandLine, TextsNameTheProgramAndItsOptions)
{
    EXPECT_EQ(ferrovane::app::readCommandLine({"--version"}).text, QStringLiteral("Ferrovane 1.3.5\n"));
    const QString help = ferrovane::app::readCommandLine({"--help"}).text;
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: ferrovane [options]\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("--version")));
}

TEST(CommandLine, WhatQtLeftIsRefusedByName)
{
    EXPECT_EQ(ferrovane::app::refuseLeftOver({}).action, CommandLine::Action::Run);
    EXPECT_EQ(ferrovane::app::refuseLeftOver({"--"}).action, CommandLine::Action::Run);
    const CommandLine refused = ferrovane::app::refuseLeftOver({"--frobnicate", "x"});
    EXPECT_EQ(refused.action, CommandLine::Action::Refuse);
    EXPECT_TRUE(refused.text.contains(QStringLiteral("\"--frobnicate\""))) << refused.text.toStdString();
}
