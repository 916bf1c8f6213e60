// Saving under a temporary download folder: paths that must stay inside it, the policies, dates
// and a small saved site browsed offline.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "Printers.h"
#include "analysis/FileSaving.h"
#include "analysis/Relinking.h"
#include "text/DateTools.h"

using namespace ferrovane;
using namespace ferrovane::analysis;

namespace {

// Runs saves against a temporary root that each test gets anew, with the download folder and a
// sibling "outside" folder below it. A test changes settings or the type table, calls save(), and
// compares the outcome and path with what under() builds or what lies on disk. The settings, the
// table and the existing-file answer live as long as the test, so what one call leaves behind is
// still there for the next. strays() then shows whether anything landed beside the download
// folder.
class FileSaving : public ::testing::Test {
protected:
    FileSaving()
    {
        // The download folder is named but not created, because some tests check that a refused
        // save leaves it absent.
        downloads = root.path() + QStringLiteral("/Downloads");
        outside = root.path() + QStringLiteral("/outside");
        QDir().mkpath(outside);
        settings.saveFile = true;
        settings.downloadPath = downloads;
        // The settings hold a pointer to the fixture's own table, so a test that edits map changes
        // what the next save sees without setting this again.
        settings.fileTypes = &map;
    }

    // The existing member is handed in as it stands and not cleared here; a test that wants a
    // fresh answer has to reset it first.
    SaveResult save(const QString& url, const QString& mime = QStringLiteral("text/html"), bool write = true,
                    const QByteArray& content = "content", const QString& lastModified = QString())
    {
        return saveFetchedFile(url, content, mime, lastModified, write, settings, existing);
    }

    // canonicalPath() gives an empty string for a folder that does not exist, so this is useful
    // only after something has created the download folder. An empty argument gives the folder
    // with its closing "/", ready for a prefix check.
    QString under(const QString& relative) const { return QDir(downloads).canonicalPath() + u'/' + relative; }

    // Every file and folder below the temporary root that is not inside the download folder.
    QStringList strays() const
    {
        QStringList found;
        // Hidden and System entries are listed too, so names that begin with a dot and dangling
        // links also count. Links to folders are listed but not entered.
        QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The "/" in the prefix keeps a sibling such as "Downloads2" from passing as the
            // download folder. The outside folder itself is exempt, its contents are not.
            if (path != downloads && !path.startsWith(downloads + u'/') && path != outside)
                found << path;
        }
        return found;
    }

    QTemporaryDir root;
    QString downloads;
    QString outside;
    StringTable map = ferrovane::testing::factoryFileTypes();
    SaveSettings settings;
    ExistingFile existing;
};

} // namespace

TEST_F(FileSaving, PathsStayUnderTheDownloadFolder)
{
    struct Case {
        QString url;
        QString mime;
        QString file; // relative to the download folder; empty when nothing may be saved
    };
    // Both names exceed 255 bytes. The file name is cut before its extension, 251 letters and the
    // 4 of ".txt", while the folder name is cut at 255 letters.
    const QString longName = QString(300, u'n') + QStringLiteral(".txt");
    const QString longFolder = QString(300, u'd');
    // Escapes count as the characters they stand for: "a%2F..%2F..%2F..%2Fescape.txt" splits at
    // each %2F, drops the ".." parts and leaves a/escape.txt. A query goes from the last segment,
    // so page.php?id=3 becomes page.php.htm, but "q?x=" with a "/" after it stays as a folder.
    const Case cases[] = {
        {"h/a/b/", "text/html", "h/a/b/index.html"},
        {"h/page.php?id=3", "text/html", "h/page.php.htm"},
        {"h/index.html", "text/html", "h/index.html"},
        {"h/page.htm", "text/html", "h/page.htm"},
        {"h:8080/x.txt", "text/plain", "h8080/x.txt"},
        {"h/x/../../../etc/passwd.txt", "text/plain", "h/x/etc/passwd.txt"},
        {"h/a%2F..%2F..%2F..%2Fescape.txt", "text/plain", "h/a/escape.txt"},
        {"h/%2e%2e/%2E%2E/dots.txt", "text/plain", "h/dots.txt"},
        {"../../up.txt", "text/plain", "up.txt"},
        {"h/a%00b/c%01d.txt", "text/plain", "h/ab/cd.txt"},
        {"h/back\\slash.txt", "text/plain", "h/backslash.txt"},
        {"h/q?x=/../../y", "text/html", "h/q?x=/y.htm"},
        {"h/notes.csv.bak", "", "h/notes.csv.bak"},
        {"h/" + longName, "text/plain", "h/" + QString(251, u'n') + ".txt"},
        {"h/" + longFolder + "/x.txt", "text/plain", "h/" + QString(255, u'd') + "/x.txt"},
        // The type's extension makes a name of ".." or "." a plain name.
        {"h/..%2F..", "text/plain", "h/...txt"},
        {"h/x/%2e", "text/plain", "h/x/..txt"},
        {"h/logo.gif", "image/gif", ""},
    };
    for (const Case& c : cases) {
        const SaveResult r = save(c.url, c.mime);
        if (c.file.isEmpty()) {
            EXPECT_NE(r.outcome, SaveOutcome::Written) << c.url.toStdString();
            continue;
        }
        EXPECT_EQ(r.outcome, SaveOutcome::Written) << c.url.toStdString();
        EXPECT_EQ(r.filePath, under(c.file)) << c.url.toStdString();
        EXPECT_TRUE(QFileInfo(r.filePath).isFile()) << c.url.toStdString();
        // The size is taken in UTF-8 bytes, since file systems commonly limit a name in bytes and
        // not in QString's UTF-16 units.
        EXPECT_LE(QFileInfo(r.filePath).fileName().toUtf8().size(), 255);
    }
    EXPECT_EQ(strays(), QStringList());
}

TEST_F(FileSaving, LinksOutOfTheFolderAreNotFollowed)
{
    QDir().mkpath(downloads + "/h");
    ASSERT_TRUE(QFile::link(outside, downloads + "/h/away"));
    // The target does not exist yet, so a save that followed this link would create it and the
    // check for an empty outside folder would fail.
    ASSERT_TRUE(QFile::link(outside + "/target.txt", downloads + "/h/file.txt"));
    // The folder "deeper" does not exist, so the escape shows only at "away", a parent of the
    // folder that would have to be made.
    EXPECT_EQ(save("h/away/deeper/x.txt", "text/plain").outcome, SaveOutcome::OutsideFolder);
    EXPECT_EQ(save("h/file.txt", "text/plain").outcome, SaveOutcome::OutsideFolder);
    EXPECT_TRUE(QDir(outside).isEmpty());
}

TEST_F(FileSaving, SwitchedOffOrUndownloadableSavesNothing)
{
    settings.saveFile = false;
    EXPECT_EQ(save("h/a/b/").outcome, SaveOutcome::Off);
    EXPECT_FALSE(QFileInfo::exists(downloads));
    settings.saveFile = true;
    EXPECT_EQ(save("h/pic.png", "image/png").outcome, SaveOutcome::NotDownloadable);
    EXPECT_FALSE(QFileInfo::exists(downloads));
    // The same kind of link is written under the fixture's usual settings, so the empty path alone
    // decides here.
    settings.downloadPath.clear();
    EXPECT_EQ(save("h/a.txt", "text/plain").outcome, SaveOutcome::NoFolder);
}

TEST_F(FileSaving, OneFolderPerHostAndComputeOnlyCalls)
{
    settings.rebuildHierarchy = 0;
    // A call that only computes creates the download folder but no host folder in it. Without the
    // hierarchy, a/b/ is left out and the page goes to h/index.html.
    EXPECT_EQ(save("h/a/b/", "text/html", false).outcome, SaveOutcome::Computed);
    EXPECT_TRUE(QFileInfo(downloads).isDir());
    EXPECT_TRUE(QDir(downloads).isEmpty());
    EXPECT_EQ(save("h/a/b/").filePath, under("h/index.html"));

    settings.rebuildHierarchy = 1;
    EXPECT_EQ(save("g/x/y/z.txt", "text/plain", false).outcome, SaveOutcome::Computed);
    // With the hierarchy on, the compute-only call does make the folders g/x/y, just not the file.
    EXPECT_TRUE(QFileInfo(downloads + "/g/x/y").isDir());
    EXPECT_FALSE(QFileInfo::exists(downloads + "/g/x/y/z.txt"));
}

TEST_F(FileSaving, ExistingFilePolicies)
{
    const QString report = downloads + "/h/report.htm";
    settings.fileHandling = AlwaysOverwrite;
    ASSERT_EQ(save("h/report.htm", "text/html", true, "first").outcome, SaveOutcome::Written);
    ASSERT_EQ(save("h/report.htm", "text/html", true, "second").outcome, SaveOutcome::Written);
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    // The second save found the file of the first, yet under this policy its presence is not
    // reported.
    EXPECT_FALSE(existing.exists);

    settings.fileHandling = JustSkip;
    save("h/absent.htm", "text/html", false);
    EXPECT_FALSE(existing.exists);
    save("h/report.htm", "text/html", false);
    EXPECT_TRUE(existing.exists);

    settings.fileHandling = OverwriteIfNewer;
    // The JustSkip step left exists true; without this reset the next check could pass on that old
    // answer.
    existing = {};
    save("h/report.htm", "text/html", false);
    EXPECT_TRUE(existing.exists);
    EXPECT_EQ(existing.modified, QFileInfo(report).lastModified());
    save("h/other.htm", "text/html", false);
    EXPECT_FALSE(existing.exists);

    settings.fileHandling = RetrieveAndRename;
    // The number goes before the extension and counts up past names already on disk: report.htm is
    // there, so #1 follows, then #2. A name not yet taken gets no number.
    EXPECT_EQ(save("h/report.htm").filePath, under("h/report #1.htm"));
    EXPECT_EQ(save("h/report.htm").filePath, under("h/report #2.htm"));
    EXPECT_EQ(save("h/fresh.htm").filePath, under("h/fresh.htm"));
    ASSERT_EQ(save("h/README", "text/html").filePath, under("h/README.htm"));
    map.at(1, 4) = QStringLiteral("none");
    map.at(1, 3) = QString(); // the MIME row gives no extension now
    // Nothing follows the last dot, so there is no extension to put the number in front of and it
    // goes to the end of the name.
    EXPECT_EQ(save("h/x.htm.", "").filePath, under("h/x.htm."));
    EXPECT_EQ(save("h/x.htm.", "").filePath, under("h/x.htm. #1"));
}

TEST_F(FileSaving, FileTakesTheServersModificationDate)
{
    const QString stamp = QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT");
    const SaveResult r = save("h/dated.txt", "text/plain", true, "x", stamp);
    ASSERT_EQ(r.outcome, SaveOutcome::Written);
    EXPECT_EQ(QFileInfo(r.filePath).lastModified(), DateTools::StringToDate(stamp));
    const SaveResult undated = save("h/undated.txt", "text/plain", true, "x");
    // Without a date from the server the file keeps the time it was written; the year is a loose
    // bound that any present clock meets.
    EXPECT_GE(QFileInfo(undated.filePath).lastModified().date().year(), 2020);
}

TEST_F(FileSaving, SavedSiteBrowsesOfflineThroughRelativeLinks)
{
    struct SitePage {
        const char* directory;
        const char* file;
        const char* mime;
        const char* body;
    };
    const SitePage site[] = {
        {"/", "", "text/html",
         "<html><head><link href=\"/css/site.css\"></head><body>\r\n<a href=\"/about/\">About</a>\r\n"
         "<a href=\"/docs/guide.html\">Guide</a> <a href=\"http://h/docs/faq.html\">FAQ</a></body></html>"},
        {"/about/", "", "text/html",
         "<a href=\"/\">Home</a> <a href=\"../docs/guide.html\">Guide</a> <a href='/docs/faq.html'>FAQ</a>"},
        {"/docs/", "guide.html", "text/html",
         "<BASE HREF=\"http://h/docs/\"><a href=\"/docs/faq.html\">FAQ</a> <a href=\"/about/\">About</a> "
         "<a href=\"https://h/\">Home</a> <a href=/css/site.css>style</a>"},
        {"/docs/", "faq.html", "text/html",
         "<a href='/docs/guide.html'>Guide</a> <a href=\"notes.txt\">notes</a>"},
        {"/docs/", "notes.txt", "text/plain", "plain notes"},
        {"/css/", "site.css", "text/css", "body { color: black }"},
    };
    RelinkSettings relink;
    relink.relink = true;
    relink.host = QStringLiteral("h");
    relink.lineBreak = QStringLiteral("\r\n");
    QStringList pages;
    for (const SitePage& p : site) {
        QString body = QString::fromUtf8(p.body);
        const bool html = QByteArray(p.mime) == "text/html";
        // Relinking works on the text before it is saved and needs the page's directory to make
        // its links relative. The text and style files are saved as they are.
        if (html)
            body = relinkPage(QString::fromUtf8(p.directory), body, relink);
        const SaveResult r = save(QStringLiteral("h") + p.directory + p.file, QString::fromUtf8(p.mime), true,
                                  body.toUtf8());
        ASSERT_EQ(r.outcome, SaveOutcome::Written) << p.directory << p.file;
        if (html)
            pages << r.filePath;
    }
    ASSERT_EQ(pages.size(), 4);

    // Every link of every saved page is relative and names a saved file.
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*["']?([^"'\s>]*))re"),
                                  QRegularExpression::CaseInsensitiveOption);
    int links = 0;
    for (const QString& page : pages) {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The home page's source holds line breaks with a carriage return, and none may reach the
        // saved file.
        EXPECT_FALSE(text.contains(u'\r'));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString value = it.next().captured(1);
            ++links;
            EXPECT_FALSE(value.startsWith(u'/') || value.contains(QLatin1String("://")))
                << value.toStdString();
            // Resolved against the saved page's own file URL, as a browser does offline. A link to
            // a folder such as /about/ must therefore have become a file name, since isFile()
            // fails for a folder.
            const QString target = QUrl::fromLocalFile(page).resolved(QUrl(value)).toLocalFile();
            EXPECT_TRUE(QFileInfo(target).isFile()) << page.toStdString() << " -> " << value.toStdString();
            EXPECT_TRUE(target.startsWith(under(""))) << target.toStdString();
        }
    }
    // The sources hold 4 links on the home page, 3 on about, 5 on the guide with its BASE HREF and
    // 2 on the FAQ. The count keeps the loop from passing because the pattern matched nothing.
    EXPECT_EQ(links, 14);
}

TEST_F(FileSaving, DotNamesAreRefused)
{
    // A row whose extension is empty occurs in every name, so ".." reaches the folder step.
    map.appendRow();
    map.at(map.lastRow(), 7) = QStringLiteral("1");
    // The MIME type is left empty because a type's extension would turn these into plain names, as
    // "h/..%2F.." with text/plain becomes "...txt". In the last one the control character is
    // dropped, which leaves "..".
    for (const char* url : {"h/..", "h/%2E%2e", "h/.", "h/.%01."})
        EXPECT_EQ(save(QString::fromUtf8(url), "").outcome, SaveOutcome::Refused) << url;
    EXPECT_EQ(strays(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/h"));
}
