/*
 * Pins how the text that starts a crawl is chosen. checkStartText takes the trimmed box text, or
 * the trimmed title when the box is blank and the title is not a default one, and looks it up as a
 * stored list name through a callback; without a match the text itself becomes the start URL.
 * isUntitledTitle recognises default titles, and isWebStartAddress separately tells web addresses
 * from other text.
 */
#include "crawl/StartText.h"

#include <gtest/gtest.h>

using namespace ferrovane;

namespace {
const QString kUntitled = QStringLiteral("untitled");

// The two empty answers differ: nullopt means no list has this name, so the text is taken as an
// address, while an empty string means the list has nothing to queue, so the start is refused.
std::optional<QString> storedLists(const QString& name)
{
    if (name.compare(QStringLiteral("Clients"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("http://clients.example/");
    if (name.compare(QStringLiteral("Empty list"), Qt::CaseInsensitive) == 0)
        return QString();
    return std::nullopt;
}
}

TEST(StartText, DefaultWindowTitlesCountAsNoTitle)
{
    struct Case {
        const char* title;
        bool untitled;
    };
    // A number must follow after exactly one blank and hold digits only. An empty title is not a
    // default one, so checkStartText has to refuse it by itself.
    const Case cases[] = {
        {"untitled", true},      {"Untitled", true},       {"untitled 1", true},   {"UNTITLED 12", true},
        {" untitled 3 ", true},  {"untitled  3", false},   {"untitled 3a", false}, {"untitled x", false},
        {"untitled ", true}, // trimmed first: plain "untitled"
        {"untitledness", false}, {"my untitled 2", false}, {"http://h/", false},   {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isUntitledTitle(QString::fromUtf8(c.title), kUntitled), c.untitled) << c.title;
}

TEST(StartText, TakesTheStartTextFromTheBoxOrTheTitle)
{
    struct Case {
        const char* box;
        const char* title;
        bool accepted;
        const char* list;
        const char* startURL; // nullptr: not written
        // Not written when a list was named, so it holds only an address that came from the box or
        // the title.
        const char* userURL;
    };
    const Case cases[] = {
        {"  http://h/a.html  ", "untitled", true, "", "http://h/a.html", "http://h/a.html"},
        {"http://h/p[1-3]", "x", true, "", "http://h/p[1-3]", "http://h/p[1-3]"},
        {"", "untitled", false, "", nullptr, nullptr},
        {"   ", "untitled 2", false, "", nullptr, nullptr},
        {"", "  ", false, "", nullptr, nullptr},
        {"", " http://from.title/ ", true, "", "http://from.title/", "http://from.title/"},
        {"clients", "untitled", true, "clients", "http://clients.example/",
         nullptr}, // list names in any case
        {" CLIENTS ", "untitled", true, "CLIENTS", "http://clients.example/", nullptr},
        {"", "Clients", true, "Clients", "http://clients.example/", nullptr},
        {"empty list", "untitled", false, "", nullptr, nullptr}, // no enabled row: nothing to queue
    };
    for (const Case& c : cases) {
        const StartTextCheck r = checkStartText(QString::fromUtf8(c.box), QString::fromUtf8(c.title),
                                                kUntitled, storedLists);
        EXPECT_EQ(r.accepted, c.accepted) << c.box << "|" << c.title;
        EXPECT_EQ(r.list, QString::fromUtf8(c.list)) << c.box;
        // A missing value is compared as "-", which keeps "not written" apart from an empty
        // string.
        EXPECT_EQ(r.startURL.value_or(QStringLiteral("-")),
                  c.startURL ? QString::fromUtf8(c.startURL) : QStringLiteral("-"))
            << c.box;
        EXPECT_EQ(r.userURL.value_or(QStringLiteral("-")),
                  c.userURL ? QString::fromUtf8(c.userURL) : QStringLiteral("-"))
            << c.box;
    }
}

TEST(StartText, WorksWithoutAnyStoredLists)
{
    // With no lookup given, the name is kept as an address; checkStartText does not test whether
    // it is a web one.
    const StartTextCheck r = checkStartText(QStringLiteral("Clients"), QString(), kUntitled, {});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.list, "");
    EXPECT_EQ(r.startURL, QStringLiteral("Clients"));
}

TEST(StartText, OnlyWebAddressesAreStartAddresses)
{
    struct Case {
        const char* url;
        bool web;
    };
    // The scheme may be left out. In "localhost:8080/a" the digits after the colon make it a port,
    // while "localhost:80a" is refused.
    const Case cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/a", true},
        {"www.example.com", true},
        {"localhost:8080/a", true},
        {"127.0.0.1:8080", true},
        {"http://h/p[1-3].html", true},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"mailto:a@example.com", false},
        {"javascript:alert(1)", false},
        {"localhost:80a", false},
        {"", false},
        {"   ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebStartAddress(QString::fromUtf8(c.url)), c.web) << c.url;
}
