// A whole crawl of a small site whose pages hold addresses as people publish them: the valid
// list holds exactly the expected addresses, and no picture or document name is filed anywhere.
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "PublishedAddresses.h"

using namespace ferrovane;
using namespace ferrovane::testing;

TEST_F(CrawlWindowTest, ACrawlFilesAddressesAsPeoplePublishThem)
{
    using Verdict = PublishedAddress::Verdict;
    const QList<PublishedAddress>& snippets = publishedAddresses();
    // Three pages, each holding every third snippet on a line of its own, linked from the home page.
    const int pages = 3;
    QByteArray home = "<html><head><title>Home</title></head><body>\n";
    for (int p = 0; p < pages; ++p) {
        const QByteArray name = "/contact" + QByteArray::number(p) + ".html";
        home += "<a href=\"" + name.mid(1) + "\">contact</a>\n";
        QByteArray body = "<html><head><title>Contact</title></head><body>\n";
        for (qsizetype i = p; i < snippets.size(); i += pages)
            body += snippets[i].snippet.toUtf8() + '\n';
        server.route(name, route::page(body + "</body></html>\n", "text/html; charset=utf-8"));
    }
    server.route("/", route::page(home + "</body></html>\n", "text/html; charset=utf-8"));

    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));

    QSet<QString> valid, bad;
    for (const PublishedAddress& s : snippets)
        if (s.verdict == Verdict::Valid)
            valid.insert(s.address);
        else if (s.verdict == Verdict::Bad)
            bad.insert(s.address);
    const QStringList validFiled = listTexts(w->LB_AddrList());
    EXPECT_EQ(QSet<QString>(validFiled.begin(), validFiled.end()), valid);
    EXPECT_EQ(validFiled.size(), valid.size()) << "each address filed valid once";
    const QStringList badFiled = listTexts(w->LB_AddrList_Bad());
    EXPECT_EQ(QSet<QString>(badFiled.begin(), badFiled.end()), bad);
    EXPECT_EQ(w->LB_AddrList_Dup()->model()->rowCount(), 0);

    // No list holds a picture or document name, whole or in part.
    const QStringList filed = validFiled + badFiled;
    for (const PublishedAddress& s : snippets) {
        if (s.verdict != Verdict::None)
            continue;
        const QString tail = s.address.mid(s.address.indexOf(u'@'));
        for (const QString& a : filed)
            EXPECT_FALSE(a.endsWith(tail, Qt::CaseInsensitive)) << a.toStdString() << " from " << s.snippet.toStdString();
    }
    for (const QString& a : validFiled) {
        const QString last = a.section(u'.', -1).toLower();
        for (const char* extension : {"png", "jpg", "jpeg", "gif", "webp", "svg", "bmp", "ico", "pdf", "css", "js"})
            EXPECT_NE(last, QLatin1String(extension)) << a.toStdString();
    }
}
