/*
 * Exercises the result export from the options dialog to the bytes on disk. Results sit in a
 * window object's lists, a zero timer operates the dialog while the export call is waiting on it,
 * and a scripted chooser supplies the target path in place of a save dialog. The tests then
 * compare the file's bytes, the recorded chooser requests and the alerts. The timer has to be
 * queued before the export starts, because that call returns only after the dialog has been
 * answered.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "windows/export/Dlg_Export.h"
#include "windows/export/ListExport.h"

using namespace ferrovane;

namespace {

class ListExport : public ferrovane::testing::ExportFixture {
protected:
    // Valid gets two rows and Bad one, each as address, URL and page title, while Duplicate stays
    // empty. The tests rely on these counts.
    ListExport()
        : chooserSeam(chooser)
    {
        window.list(ResultList::Valid)
            .append({QStringLiteral("ann@example.com"), QStringLiteral("http://e/1"), QStringLiteral("One")});
        window.list(ResultList::Valid)
            .append({QStringLiteral("bob@example.com"), QStringLiteral("http://e/2"), {}});
        window.list(ResultList::Bad)
            .append({QStringLiteral("bad@@example"), QStringLiteral("http://e/3"), {}});
        chooser.answer = path;
    }
    // Runs before the members are destroyed, so objects queued with deleteLater go while the
    // window and chooser still exist.
    ~ListExport() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Runs the export command; the dialog, once open, is handed to answer.
    void exportWith(std::function<void(class Dlg_Export*)> answer)
    {
        // The class keyword is needed because a function of the same name hides the type. The
        // callback is captured by value, so the timer holds its own copy.
        QTimer::singleShot(0, [answer] {
            class Dlg_Export* d = Dlg_Export();
            ASSERT_TRUE(d->isVisible());
            answer(d);
        });
        exporting::exportResultList(&window);
    }
    QByteArray written() const
    {
        // A missing file and an empty one both give an empty array, so tests that expect no file
        // check QFile::exists instead.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ferrovane::testing::CrawlWindowStandIn window;
    exporting::ScriptedSaveFileChooser chooser;
    // Declared after chooser, from which it is built, so it is initialised later and destroyed
    // earlier.
    platform::ScopedSeam<exporting::SaveFileChooser> chooserSeam;
    const QString path = root.path() + QStringLiteral("/chosen.txt");
};

TEST_F(ListExport, OkWritesTheChosenListToTheChosenFile)
{
    exportWith([](class Dlg_Export* d) {
        d->CK_URL()->click();
        d->PB_Ok()->click();
    });
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.askedFilter, QStringLiteral("text/plain"));
    EXPECT_EQ(chooser.askedName, QStringLiteral("Results.txt"));
    // The header line follows the chosen columns. Ann's title "One" is absent because only the URL
    // column was added.
    EXPECT_EQ(written(),
              QByteArray("E-mail Address\tURL\nann@example.com\thttp://e/1\nbob@example.com\thttp://e/2\n"));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ListExport, TheBadListUnderItsOwnName)
{
    exportWith([](class Dlg_Export* d) {
        d->RB_Bad()->click();
        // Headers are on at first, so this click turns them off and the file holds the single
        // address line.
        d->CK_ColumnHeaders()->click();
        d->CK_EncloseEmailInAngleBrackets()->click();
        d->PB_Ok()->click();
    });
    EXPECT_EQ(chooser.askedName, QStringLiteral("Bad Addresses.txt"));
    EXPECT_EQ(written(), QByteArray("<bad@@example>\n"));
}

TEST_F(ListExport, NothingIsWrittenWhen)
{
    // chooserCalls tells how far the export got: 0 means it stopped before asking for a file, 1
    // means it asked and received an empty path.
    struct Case {
        const char* name;
        std::function<void(class Dlg_Export*)> answer;
        QString chosen;
        int chooserCalls;
    };
    const Case cases[] = {
        {"the_dialog_is_cancelled", [](class Dlg_Export* d) { d->PB_Cancel()->click(); }, QString(), 0},
        {"the_chosen_list_is_empty",
         [](class Dlg_Export* d) {
             d->RB_Dup()->click();
             // A disabled button ignores click(), so OK is enabled by force to make the export
             // itself face the empty list.
             d->PB_Ok()->setEnabled(true);
             d->PB_Ok()->click();
         },
         QString(), 0},
        {"the_save_dialog_is_cancelled",
         [](class Dlg_Export* d) {
             // Picks the list explicitly, so the case does not depend on the Duplicate choice made
             // in the case before it.
             d->RB_Valid()->click();
             d->PB_Ok()->click();
         },
         QString(), 1},
    };
    for (const Case& c : cases) {
        chooser.calls = 0;
        chooser.answer = c.chosen;
        exportWith(c.answer);
        EXPECT_EQ(chooser.calls, c.chooserCalls) << c.name;
        EXPECT_FALSE(QFile::exists(path)) << c.name;
        // Delivers this round's deferred deletes before the next round opens its dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ListExport, AWindowClosedDuringTheDialogGetsNoFile)
{
    // Allocated on the heap because the timer deletes it; the fixture's own window is a member and
    // cannot be deleted that way.
    auto* doomed = new ferrovane::testing::CrawlWindowStandIn;
    doomed->list(ResultList::Valid).append({QStringLiteral("a@b.c"), {}, {}});
    QTimer::singleShot(0, [doomed] {
        // The window goes first and OK is pressed second, so the export resumes with its window
        // already gone and must not ask for a file.
        delete doomed;
        Dlg_Export()->PB_Ok()->click();
    });
    exporting::exportResultList(doomed);
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ListExport, AnUnwritableTargetIsShownAndLosesNothing)
{
    // The parent folder is never created, so opening the target fails.
    chooser.answer = root.path() + QStringLiteral("/missing folder/Results.txt");
    exportWith([](class Dlg_Export* d) { d->PB_Ok()->click(); });
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.shown[0].message.contains(chooser.answer));
    EXPECT_TRUE(alerts.shown[0].explanation.contains(QStringLiteral("No such file or directory")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("[Dlg_Dumper] List_Export (method) - Export to")));
    EXPECT_EQ(window.list(ResultList::Valid).rowCount(), 2);
    EXPECT_EQ(app->Prefs_ExportResults, 1) << "the choices stay for the next try";

    // The next try to a writable place writes the whole list.
    chooser.answer = path;
    exportWith([](class Dlg_Export* d) { d->PB_Ok()->click(); });
    EXPECT_EQ(written(), QByteArray("E-mail Address\nann@example.com\nbob@example.com\n"));
}

// The save dialog starts in the folder of the run's last export while it exists, else in the
// documents folder, else in the home folder.
TEST_F(ListExport, TheSaveDialogStartsInTheLastExportFolderElseDocumentsElseHome)
{
    // Exports to answer, or looks only when it is empty; returns where the save dialog started.
    const auto exportTo = [this](const QString& answer) {
        // An empty answer acts as a cancelled save dialog: the starting folder is still recorded,
        // but nothing is written.
        chooser.answer = answer;
        exportWith([](class Dlg_Export* d) { d->PB_Ok()->click(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return chooser.askedFolder;
    };
    EXPECT_EQ(exportTo({}), folders.home()) << "no documents folder";
    ASSERT_TRUE(QDir().mkpath(folders.documents()));
    EXPECT_EQ(exportTo({}), folders.documents());

    const QString elsewhere = root.path() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Only a successful export sets the remembered folder, here to the parent of mine.txt.
    exportTo(elsewhere + QStringLiteral("/mine.txt"));
    EXPECT_EQ(exportTo({}), elsewhere);

    // A failed export does not move it.
    exportTo(root.path() + QStringLiteral("/missing folder/Results.txt"));
    EXPECT_EQ(exportTo({}), elsewhere);

    // With the remembered folder gone from disk, the search falls back to documents, which still
    // exists.
    ASSERT_TRUE(QDir(elsewhere).removeRecursively());
    EXPECT_EQ(exportTo({}), folders.documents());
}

TEST_F(ListExport, ANameTypedWithoutExtensionGetsTxt)
{
    const QString folder = root.path() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFileDialog dialog;
    // Qt's own dialog is a widget tree, so its file name field can be found and typed into; a
    // native one would not offer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    exporting::setUpSaveDialog(dialog, QStringLiteral("text/plain"), QStringLiteral("Results.txt"), folder);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), folder);
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Results.txt"));
    name->setText(QStringLiteral("my addresses"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{folder + QStringLiteral("/my addresses.txt")});
}

// The page title, kept in each row and never shown, is exported on request.
TEST_F(ListExport, TheDuplicatesWithTheirPageTitles)
{
    window.list(ResultList::Duplicate)
        .append({QStringLiteral("a@b.c"), QStringLiteral("http://b.c/"), QStringLiteral("Home, sweet")});
    window.list(ResultList::Duplicate)
        .append({QStringLiteral("d@e.f"), QStringLiteral("http://e.f/"), QString()});
    exportWith([](class Dlg_Export* d) {
        d->RB_Dup()->click();
        d->CK_Title()->click();
        // Index 3 is the semicolon, as the expected bytes show.
        d->Popup_FieldDelimiter()->setCurrentIndex(3);
        d->PB_Ok()->click();
    });
    EXPECT_EQ(chooser.askedName, QStringLiteral("Duplicates.txt"));
    EXPECT_EQ(written(), QByteArray("E-mail Address;Page Title\na@b.c;Home, sweet\nd@e.f;\n"));
}

} // namespace
