// The installer download after an accepted offer: the file under the installer's own name, the
// success message and the quit; only a successful reply is written, over https alone, only a
// body that reached its known length counts, a failed download leaves no file, and no other file
// is ever replaced.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "UpdateFixture.h"
#include "updates/Dlg_Progress.h"
#include "updates/cVersionChecker.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::AlertAnswer;

namespace {

const QString kInstaller = QStringLiteral("Ferrovane-2.0.0.dmg");
// Shown for quite different failures, among them a refused address, an error reply and a file that
// could not get its final name.
const char* const kCorrupt = "Could not retrieve version Data. Corrupt data.";

class Download : public UpdateFixture {
protected:
    Download()
    {
        // Newer than the running 1.3.5, so that the check leads to an offer.
        standIn.setVersion("2.0.0");
        // The one queued answer accepts the offer, which is the first alert of every run.
        alerts.answers = {AlertAnswer::Action};
        saves.answers = {QStringLiteral("Chosen.dmg")};
    }

    // Starts a check whose offer the user takes; returns the checker.
    QPointer<cVersionChecker> start(bool manual = true)
    {
        // The checker may be deleted once it is done, so it is held by a QPointer, which then
        // becomes null instead of dangling.
        QPointer<cVersionChecker> checker = new cVersionChecker;
        checker->Check(QStringLiteral("12"), QStringLiteral("Ferrovane"), manual);
        return checker;
    }
    bool finish(QPointer<cVersionChecker>& checker)
    {
        // Null is tested first: a checker that is already gone has ended too, and hasEnded must
        // not be called on it.
        const bool ended = waitUntil([&] { return !checker || checker->hasEnded(); });
        // Carries out pending deletions, so that a closed progress window is really gone when the
        // test looks for it.
        flushDeferredDeletes();
        return ended;
    }
    bool run(bool manual = true)
    {
        QPointer<cVersionChecker> checker = start(manual);
        return finish(checker);
    }
    // The files left on the Desktop, sorted.
    QStringList desktopFiles() const
    {
        // Hidden files are listed too, so a leftover whose name starts with a dot cannot go
        // unnoticed.
        return QDir(desktop()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList alertMessages() const
    {
        QStringList messages;
        for (const auto& a : alerts.shown)
            messages << a.message;
        return messages;
    }
    QString installerUrl(const QString& path) const { return standIn.server.url(path); }
};

} // namespace

TEST_F(Download, AnAcceptedOfferEndsWithTheInstallerUnderItsOwnNameAndAQuit)
{
    // Once the offer is accepted, a silent check has to behave just like a manual one, down to the
    // success message.
    for (const bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual" : "silent");
        QDir(desktop()).removeRecursively();
        QDir().mkpath(desktop());
        // The recorders keep what earlier passes left, so they are emptied and the answers queued
        // again; otherwise the counts below would include the pass before.
        alerts.shown.clear();
        alerts.answers = {AlertAnswer::Action};
        saves.answers = {QStringLiteral("Chosen.dmg")};
        saves.asked.clear();
        quits.exitCodes.clear();
        standIn.server.clearRequests();

        ASSERT_TRUE(run(manual));
        // The chosen name only served during the download. At the end the installer's own name
        // wins, because no other file has it.
        EXPECT_EQ(desktopFiles(), QStringList{kInstaller}) << "no .download, nothing under the chosen name";
        EXPECT_EQ(readBytes(desktop(kInstaller)), ServiceStandIn::installerBytes());
        EXPECT_EQ(quits.exitCodes, QList<int>{0});
        EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);

        ASSERT_EQ(saves.asked.size(), 1);
        EXPECT_EQ(saves.asked[0].folder, desktop());
        EXPECT_EQ(saves.asked[0].suggestedName, kInstaller);
        EXPECT_EQ(saves.asked[0].title, QStringLiteral("Save"));
        EXPECT_EQ(saves.asked[0].prompt, QStringLiteral("Save As..."));
        ASSERT_EQ(standIn.server.requestsFor("/pads/download.php").size(), 1);
        EXPECT_EQ(standIn.server.requestsFor("/pads/download.php")[0].target,
                  "/pads/download.php?sku=12&lang=US&os=mac");

        // The offer comes first, so the success message is the second alert.
        ASSERT_EQ(alerts.shown.size(), 2u);
        const platform::AlertRequest& done = alerts.shown[1];
        EXPECT_EQ(done.icon, platform::AlertIcon::Note);
        EXPECT_EQ(done.title, QStringLiteral("Warning"));
        EXPECT_EQ(done.message,
                  QStringLiteral(
                      "Download successful. Press 'Ok' to quit Ferrovane and complete the update process."));
        EXPECT_EQ(
            done.explanation,
            QStringLiteral("To finish the installation, exit the application, double-click on the "
                           "Ferrovane disk image you just have downloaded and follow the instructions."));
        EXPECT_FALSE(done.beep);
    }
}

TEST_F(Download, TheFileIsWrittenUnderItsDownloadNameWithTheProgressShown)
{
    // Sends the first part and holds back the rest until release, which gives the test a stable
    // moment in the middle of the download.
    HeldReply held;
    standIn.server.route("/files/Ferrovane-2.0.0.dmg", held.handler("first-half-", "second-half"));
    QPointer<cVersionChecker> checker = start();
    // Waits for the content, not just for the file, since the file may exist before its first
    // bytes are in it.
    ASSERT_TRUE(waitUntil(
        [&] { return readBytes(desktop(QStringLiteral("Chosen.dmg.download"))) == "first-half-"; }));
    EXPECT_EQ(desktopFiles(), QStringList{QStringLiteral("Chosen.dmg.download")});
    class Dlg_Progress* progress = Dlg_Progress::openWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Ferrovane Update"));
    EXPECT_EQ(progress->ST_Status()->text(), QStringLiteral("Downloading new version..."));
    EXPECT_EQ(progress->ProgressBar1()->barMaximum(), 100);
    // Both parts are 11 bytes long, so 11 of 22 have arrived: 50 on a scale of 100.
    EXPECT_DOUBLE_EQ(progress->ProgressBar1()->barValue(), 50.0);
    EXPECT_TRUE(progress->PB_Cancel()->isVisible());
    held.release();
    ASSERT_TRUE(finish(checker));
    EXPECT_EQ(readBytes(desktop(kInstaller)), "first-half-second-half");
}

TEST_F(Download, CancelDuringTheDownloadLeavesNoFile)
{
    HeldReply held;
    standIn.server.route("/files/Ferrovane-2.0.0.dmg", held.handler("first", "rest"));
    QPointer<cVersionChecker> checker = start();
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(desktop(QStringLiteral("Chosen.dmg.download"))).size() > 0; }));
    // Pressed while the second part is still held back, so the download cannot have finished
    // before the cancel.
    Dlg_Progress::openWindow()->PB_Cancel()->click();
    held.release();
    ASSERT_TRUE(finish(checker));
    EXPECT_TRUE(desktopFiles().isEmpty());
    EXPECT_EQ(alerts.shown.size(), 1u) << "the offer only";
    EXPECT_TRUE(quits.exitCodes.isEmpty());
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);
}

// Complete means the length was known and reached: a Content-Length, or chunks up to their end
// mark. A body that merely stopped, cut off or ended by the connection's close, leaves no file.
TEST_F(Download, ADownloadCountsCompleteOnlyWhenItsKnownLengthIsReached)
{
    // Used for the last row, which sends one whole chunk: a is hexadecimal for the 10 bytes of its
    // text. The chunk of size 0 that marks the end never comes, so the body counts as cut off.
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                   "Transfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* what;
        Handler installer;
        bool complete;
    };
    const Case cases[] = {
        {"with its length", route::streamed({"part one, ", "part two, ", "the end"}, 20), true},
        {"chunked to its end",
         route::chunked({"part one, ", "part two, ", "the end"}, "application/octet-stream"), true},
        {"ended by closing, no length", route::streamed({"part one, ", "part two, ", "the end"}, 20, false),
         false},
        {"cut off before its length", route::cutOff("application/octet-stream", 5000, "part one, "), false},
        {"chunked, cut off", route::fixed(chunkedHead + "a\r\npart one, \r\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(desktop()).removeRecursively();
        QDir().mkpath(desktop());
        alerts.shown.clear();
        alerts.answers = {AlertAnswer::Action};
        saves.answers = {QStringLiteral("Chosen.dmg")};
        quits.exitCodes.clear();
        standIn.server.route("/files/Ferrovane-2.0.0.dmg", c.installer);
        ASSERT_TRUE(run());
        // A complete body is 10 + 10 + 7 = 27 bytes in three pieces, written in order and with
        // nothing in between.
        if (c.complete) {
            EXPECT_EQ(desktopFiles(), QStringList{kInstaller});
            EXPECT_EQ(readBytes(desktop(kInstaller)), "part one, part two, the end");
            EXPECT_EQ(quits.exitCodes, QList<int>{0});
        } else {
            EXPECT_TRUE(desktopFiles().isEmpty()) << qPrintable(desktopFiles().join(u' '));
            ASSERT_EQ(alerts.shown.size(), 2u);
            EXPECT_EQ(alerts.shown[1].icon, platform::AlertIcon::Stop);
            // The rows do not all have to fail with the same message, so the test only asks that
            // the alert is a stop alert and not the success message.
            EXPECT_NE(
                alerts.shown[1].message,
                QStringLiteral(
                    "Download successful. Press 'Ok' to quit Ferrovane and complete the update process."));
            EXPECT_TRUE(quits.exitCodes.isEmpty());
        }
        EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);
    }
}

TEST_F(Download, OnlyASuccessfulReplyIsWrittenAndRedirectsAreFollowedOverHttpsOnly)
{
    // A redirect whose target stands only in a link in its body, written in capitals; the row
    // using it sends no Location header.
    const QByteArray moved = "<html><BODY>Moved to <A HREF=\""
                             + installerUrl(QStringLiteral("/files/real.dmg")).toUtf8()
                             + "\">here</A></BODY></html>";
    struct Case {
        const char* what;
        Handler installer;
        bool succeeds;
    };
    const Case cases[] = {
        {"404 with a body", route::status(404, "<html>not here</html>"), false},
        {"200 saying ERROR", route::page("ERROR", "text/plain"), false},
        {"Location redirect", route::redirect(302, installerUrl(QStringLiteral("/files/real.dmg")).toUtf8()),
         true},
        {"body link redirect", route::fixed(reply::raw(302, {{"Content-Type", "text/html"}}, moved)), true},
        {"redirect to http", route::redirect(302, "http://127.0.0.1:1/files/real.dmg"), false},
        {"redirect without a target",
         route::fixed(reply::raw(302, {{"Content-Type", "text/html"}}, "<html>gone</html>")), false},
    };
    // The target of both redirects that work. Its content differs from every redirect body, so the
    // file shows which of the two was written.
    standIn.server.route("/files/real.dmg", route::streamed({"REAL-", "INSTALLER"}, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(desktop()).removeRecursively();
        QDir().mkpath(desktop());
        alerts.shown.clear();
        alerts.answers = {AlertAnswer::Action};
        saves.answers = {QStringLiteral("Chosen.dmg")};
        quits.exitCodes.clear();
        // Replaces the route of the row before; the address the service hands out stays the same
        // throughout.
        standIn.server.route("/files/Ferrovane-2.0.0.dmg", c.installer);
        ASSERT_TRUE(run());
        if (c.succeeds) {
            EXPECT_EQ(desktopFiles(), QStringList{kInstaller});
            EXPECT_EQ(readBytes(desktop(kInstaller)), "REAL-INSTALLER")
                << "the redirect's own body is not written";
            EXPECT_EQ(quits.exitCodes, QList<int>{0});
        } else {
            // The partial file goes with the failure.
            EXPECT_TRUE(desktopFiles().isEmpty()) << qPrintable(desktopFiles().join(u' '));
            // The second message, after the offer. Should there be none, value gives an empty
            // string and the comparison fails, where an index would read past the end.
            EXPECT_EQ(alertMessages().value(1), QString::fromLatin1(kCorrupt));
            EXPECT_TRUE(quits.exitCodes.isEmpty());
        }
        EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);
    }
}

TEST_F(Download, AnInstallerAddressOverPlainHttpIsRefusedBeforeAnythingIsAsked)
{
    // The same server and path, but with the http scheme, so the scheme alone is the reason for
    // the refusal.
    standIn.installerAddress = "http://127.0.0.1:" + QByteArray::number(standIn.server.port())
                               + "/files/Ferrovane-2.0.0.dmg";
    for (const bool manual : {true, false}) {
        alerts.shown.clear();
        alerts.answers = {AlertAnswer::Action};
        ASSERT_TRUE(run(manual));
        // The first message is compared with itself; what counts is that exactly one more follows
        // and that it is this one.
        EXPECT_EQ(alertMessages(), (QStringList{alerts.shown[0].message, QString::fromLatin1(kCorrupt)}));
    }
    // Checked after both passes, as neither list is cleared in between. The refusal comes even
    // before the save dialog, so the user is not asked for a name in vain.
    EXPECT_TRUE(saves.asked.isEmpty());
    EXPECT_TRUE(standIn.server.requestsFor("/files/Ferrovane-2.0.0.dmg").isEmpty());
    EXPECT_TRUE(desktopFiles().isEmpty());
}

TEST_F(Download, AFailureAfterTheOfferIsShownInASilentCheckToo)
{
    // Fails at the first request after the offer, the one that asks for the installer's address.
    standIn.server.route("/pads/download.php", route::status(500, "down"));
    ASSERT_TRUE(run(/*manual=*/false));
    EXPECT_EQ(alertMessages().value(1), QString::fromLatin1(kCorrupt));
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);

    alerts.shown.clear();
    alerts.answers = {AlertAnswer::Action};
    // Now the address arrives, as a plain text body, and the transfer itself breaks: 5000 bytes
    // are announced and 11 are sent.
    standIn.server.route("/pads/download.php",
                         route::page(installerUrl(QStringLiteral("/files/cut.dmg")).toUtf8(), "text/plain"));
    standIn.server.route("/files/cut.dmg", route::cutOff("application/octet-stream", 5000, "only a part"));
    ASSERT_TRUE(run(/*manual=*/false));
    EXPECT_EQ(alerts.shown.size(), 2u);
    // A broken transfer is reported as a failed contact, unlike the error reply above. Only the
    // beginning of the message is compared.
    EXPECT_TRUE(alertMessages().value(1).startsWith(
        QStringLiteral("The Talvenor update server could not be contacted.")));
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);
    EXPECT_TRUE(quits.exitCodes.isEmpty());
    EXPECT_TRUE(desktopFiles().isEmpty()) << "the partial file goes";
}

TEST_F(Download, TheFinalNameIsPlainAndNeverReplacesAnotherFile)
{
    struct Case {
        const char* what;
        const char* path;     // the installer's path on the stand-in
        const char* existing; // a file already on the Desktop, or ""
        const char* finalName;
    };
    // In the first row the query goes, %20 becomes a space and the leading dot is dropped, which
    // leaves Setup 2.dmg. A path that ends in a slash has no last part, so the chosen name stays.
    const Case cases[] = {
        {"query and dot cut off", "/files/.Setup%202.dmg?token=7", "", "Setup 2.dmg"},
        {"no name: the chosen one", "/files/", "", "Chosen.dmg"},
        {"own name taken: the chosen one", "/files/Ferrovane-2.0.0.dmg", "Ferrovane-2.0.0.dmg", "Chosen.dmg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(desktop()).removeRecursively();
        QDir().mkpath(desktop());
        alerts.answers = {AlertAnswer::Action};
        saves.answers = {QStringLiteral("Chosen.dmg")};
        quits.exitCodes.clear();
        standIn.installerAddress = installerUrl(QString::fromLatin1(c.path)).toUtf8();
        const QByteArray path(c.path);
        // Routes are registered without the query: /files/.Setup%202.dmg?token=7 is cut at the
        // question mark, and a path without one is taken whole.
        standIn.server.route(path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?')),
                             route::streamed({"NEW"}, 5));
        // The file object goes out of scope at the end of this block, which closes the file and
        // puts its content on disk before the check starts.
        if (*c.existing) {
            QFile old(desktop(QString::fromLatin1(c.existing)));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("OLD");
        }
        ASSERT_TRUE(run());
        EXPECT_EQ(readBytes(desktop(QString::fromLatin1(c.finalName))), "NEW");
        if (*c.existing) {
            // The earlier file must keep its content, not merely its place in the folder.
            EXPECT_EQ(readBytes(desktop(QString::fromLatin1(c.existing))), "OLD");
        }
        EXPECT_EQ(quits.exitCodes, QList<int>{0});
    }
}

TEST_F(Download, WhenNoNameIsFreeTheFileKeepsItsDownloadNameAndTheFailureIsReported)
{
    HeldReply held;
    standIn.server.route("/files/Ferrovane-2.0.0.dmg", held.handler("NEW-", "INSTALLER"));
    QPointer<cVersionChecker> checker = start();
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(desktop(QStringLiteral("Chosen.dmg.download"))).size() > 0; }));
    // Both names are taken only while the download is running. They were still free when it
    // started, so it is the final renaming that finds them occupied.
    for (const QString& name : {kInstaller, QStringLiteral("Chosen.dmg")}) {
        QFile other(desktop(name));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("OTHER");
    }
    held.release();
    ASSERT_TRUE(finish(checker));
    // The body is complete, so the file is kept under its download name; this is unlike a failed
    // transfer, where the partial file is removed.
    EXPECT_EQ(readBytes(desktop(QStringLiteral("Chosen.dmg.download"))), "NEW-INSTALLER");
    EXPECT_EQ(readBytes(desktop(kInstaller)), "OTHER");
    EXPECT_EQ(readBytes(desktop(QStringLiteral("Chosen.dmg"))), "OTHER");
    EXPECT_EQ(alertMessages().value(1), QString::fromLatin1(kCorrupt));
    EXPECT_TRUE(quits.exitCodes.isEmpty());
    const QStringList logs = QDir(app->Folder_ErrorLogs.path()).entryList(QDir::Files);
    // Stops here when there is no log, because the next check takes the first entry.
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(AppFixture::readText(app->Folder_ErrorLogs.child(logs[0]).path())
                    .contains(QStringLiteral("Chosen.dmg.download")));
}

TEST_F(Download, ALeftoverDownloadFileIsNeitherEmptiedNorInTheWay)
{
    // The first two download names are taken, so the new download has to go on counting and use
    // Chosen.dmg.3.download.
    for (const char* name : {"Chosen.dmg.download", "Chosen.dmg.2.download"}) {
        QFile earlier(desktop(QString::fromLatin1(name)));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("EARLIER");
    }
    HeldReply held;
    standIn.server.route("/files/Ferrovane-2.0.0.dmg", held.handler("NEW-", "INSTALLER"));
    QPointer<cVersionChecker> checker = start();
    ASSERT_TRUE(
        waitUntil([&] { return readBytes(desktop(QStringLiteral("Chosen.dmg.3.download"))) == "NEW-"; }));
    held.release();
    ASSERT_TRUE(finish(checker));
    EXPECT_EQ(readBytes(desktop(kInstaller)), "NEW-INSTALLER");
    EXPECT_EQ(readBytes(desktop(QStringLiteral("Chosen.dmg.download"))), "EARLIER");
    EXPECT_EQ(readBytes(desktop(QStringLiteral("Chosen.dmg.2.download"))), "EARLIER");
    // The two earlier files and the installer; the third download name is gone, since that file
    // was renamed.
    EXPECT_EQ(desktopFiles().size(), 3);
    EXPECT_EQ(quits.exitCodes, QList<int>{0});
}

TEST_F(Download, ACancelledSaveDialogEndsTheCheckWithoutAWord)
{
    saves.answers = {QString()};
    ASSERT_TRUE(run());
    // The offer is the only alert: a cancel is not a failure and is not reported as one.
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);
    EXPECT_TRUE(desktopFiles().isEmpty());
    // The dialog comes before the transfer, so the installer itself was never requested.
    EXPECT_TRUE(standIn.server.requestsFor("/files/Ferrovane-2.0.0.dmg").isEmpty());
}
