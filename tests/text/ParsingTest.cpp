#include <gtest/gtest.h>

#include "text/DateTools.h"
#include "text/StringUtils.h"
#include "text/moToolbox.h"

namespace {

QString utf8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(PageTitle, ReadsTheTitleElementElseTheTitleMetaTagOfTheHeadSection)
{
    struct Case {
        const char* page;
        const char* title;
    };
    const Case cases[] = {
        {"", ""},
        // Only a head section counts, and only a bare head tag opens one.
        {"<html><title>Outside</title></html>", ""},
        {"<html><head lang=\"en\"><title>T</title></head></html>", ""},
        {"<Head><TITLE>Mixed Case</Title></hEAD>", "Mixed Case"},
        // Neither trimmed nor decoded.
        {"<HEAD><title> A &amp; B </title></HEAD>", " A &amp; B "},
        // An unterminated title runs to the end of the head section.
        {"<HEAD><title>Open<meta x></HEAD><body>", "Open<meta x>"},
        {"<HEAD><title>Tail", "Tail"},
        {"<HEAD><title>T</HEAD></title>", "T"},
        // Without "</HEAD>" the head section ends at the next "<HEAD>".
        {"<HEAD><meta name=\"x\"><HEAD><title>Late</title>", ""},
        // The title element wins over a META title.
        {"<head><META name=\"title\" content=\"Meta\"><title>Element</title></head>", "Element"},
        {"<head><meta name=\"title\" content=\"Shop\"></head>", "Shop"},
        {"<head>\n<meta   name=\"title\"   content = \"  Padded  \" >\n</head>", "Padded"},
        {"<head><meta name=\"description\" content=\"d\"><META name=\"title\" content=\"Third\"></head>",
         "Third"},
        // Blanks around "=" pass the tag test but not the value reading; the search stops there.
        {"<HEAD><META NAME = \"title\" CONTENT=\"Shop\"><META name=\"title\" content=\"Second\"></HEAD>", ""},
        {"<head><meta name=\"title\" content='Shop'></head>", ""},
        {"<head><meta name=\"title\" content=\"a=b\"></head>", "a"},
        {"<head><meta name=\"description\" content=\"d\"><meta name=\"keywords\" content=\"k\"></head>", ""},
        {"<head><meta content=\"Shop\" name=\"title\"></head>", ""},
        {"<head><meta name=\"title\"></head>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moToolbox::HTML_GetPageTitleFromCode(utf8(c.page)), utf8(c.title)) << c.page;
}

TEST(Trim, RemovesTheGivenCharactersAtBothEndsIgnoringCase)
{
    struct Case {
        const char* text;
        const char* characters;
        const char* result;
    };
    const Case cases[] = {
        {"\r\n\r\nabc\r\n", "\r\n", "abc"},
        {"\n\r\r\nabc\n\n", "\r\n", "abc"},
        {"\r\na\r\nb\r\n", "\r\n", "a\r\nb"},
        {"\r\n\n\r", "\r\n", ""},
        {"abc", "", "abc"},
        {"", "\r\n", ""},
        {"AbcA", "a", "bc"},
        {"xXx", "x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::Trim(utf8(c.text), utf8(c.characters)), utf8(c.result)) << c.text;
}

TEST(StringToDate, ReadsHttpDatesAsLocalTime)
{
    struct Case {
        const char* text;
        QDate date;
        QTime time;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", {1994, 11, 6}, {8, 49, 37}},
        {"06 Nov 1994 08:49:37", {1994, 11, 6}, {8, 49, 37}},
        // The zone is not applied.
        {"Tue, 15 Nov 1994 08:12:31 +0500", {1994, 11, 15}, {8, 12, 31}},
        {"sun, 06 NOV 1994 08:49:37 GMT", {1994, 11, 6}, {8, 49, 37}},
        {"Mon, 31 Dec 2001 23:59:59 GMT", {2001, 12, 31}, {23, 59, 59}},
        {"06 11 1994 10:00:00", {1994, 11, 6}, {10, 0, 0}},
        {"06 Nov 1994", {1994, 11, 6}, {0, 0, 0}},
        {"Fri, 29 Feb 2008 12:30", {2008, 2, 29}, {12, 30, 0}},
        // Out-of-range fields carry over.
        {"32 Jan 2024 00:00:00", {2024, 2, 1}, {0, 0, 0}},
        {"0 Mar 2024 00:00:00", {2024, 2, 29}, {0, 0, 0}},
        {"31 Apr 2023 00:00:00", {2023, 5, 1}, {0, 0, 0}},
        {"06 Nov 1994 25:61:00", {1994, 11, 7}, {2, 1, 0}},
        {"06 Nov 0 10:00:00", {1, 11, 6}, {10, 0, 0}},
        // The long weekday form is split from its first character: no meaningful date, but a date.
        {"Sunday, 06-Nov-94 08:49:37 GMT", {8, 5, 31}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const QDateTime d = DateTools::StringToDate(utf8(c.text));
        EXPECT_EQ(d, QDateTime(c.date, c.time, Qt::LocalTime))
            << c.text << " gave " << d.toString().toStdString();
        EXPECT_EQ(d.timeSpec(), Qt::LocalTime) << c.text;
    }
    EXPECT_TRUE(DateTools::StringToDate(QString()).isValid());
    EXPECT_TRUE(
        DateTools::StringToDate(QStringLiteral("99999999999999999999 Jan 9e30 1e300:1e300")).isValid());
}
