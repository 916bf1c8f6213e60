#include "SiteGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ferrovane::testing {

namespace {

void write(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QString page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><title>%1</title></head>\n<body>\n%2</body></html>\n")
        .arg(title, body);
}

} // namespace

GeneratedSite generateSite(const QString& root, int folders, int pagesPerFolder, const QString& host)
{
    GeneratedSite site;
    site.root = root;
    QDir(root).removeRecursively();
    QDir().mkpath(root);

    QString index;
    for (int f = 1; f <= folders; ++f)
        index += QStringLiteral("<a href=\"f%1/p1.html\">Folder %1</a><br>\n").arg(f);
    index += QStringLiteral("<p>Write to <a href=\"mailto:info@example.com\">info@example.com</a>.</p>\n");
    site.validAddresses.insert(QStringLiteral("info@example.com"));
    write(root + QStringLiteral("/index.html"), page(QStringLiteral("Home"), index));
    site.pages << QStringLiteral("/index.html");

    for (int f = 1; f <= folders; ++f) {
        for (int p = 1; p <= pagesPerFolder; ++p) {
            QString body;
            // Relative, dot-relative, root-relative, absolute, parent-relative and fragment links.
            if (p < pagesPerFolder)
                body += QStringLiteral("<a href=\"p%1.html\">next</a>\n").arg(p + 1);
            if (p + 2 <= pagesPerFolder)
                body += QStringLiteral("<a href='./p%1.html'>skip</a>\n").arg(p + 2);
            body += QStringLiteral("<a href=\"/f%1/p1.html\">first</a>\n").arg(f);
            body += QStringLiteral("<a href=\"http://%1/index.html\">home</a>\n").arg(host);
            if (f < folders)
                body += QStringLiteral("<a href=\"../f%1/p%2.html\">over</a>\n").arg(f + 1).arg(p);
            body += QStringLiteral("<a href=\"p%1.html#top\">top</a>\n").arg(p);
            body += QStringLiteral("<img src=\"/logo.png\" alt=\"\">\n");

            const QString own = QStringLiteral("person%1.%2@example.com").arg(f).arg(p);
            body += QStringLiteral("<p>Contact <a href=\"mailto:%1\">%1</a>, or the office at info@example.com.</p>\n")
                        .arg(own);
            site.validAddresses.insert(own);
            site.repeatedAddresses += 1; // info@example.com again
            if (p % 3 == 0) {
                const QString bad = QStringLiteral("broken%1.%2@@example").arg(f).arg(p);
                body += QStringLiteral("<p>Not an address: %1</p>\n").arg(bad);
                site.invalidAddresses.insert(bad);
            }
            write(root + QStringLiteral("/f%1/p%2.html").arg(f).arg(p),
                  page(QStringLiteral("Folder %1 page %2").arg(f).arg(p), body));
            site.pages << QStringLiteral("/f%1/p%2.html").arg(f).arg(p);
        }
    }
    write(root + QStringLiteral("/logo.png"), QStringLiteral("PNG"));
    return site;
}

} // namespace ferrovane::testing
