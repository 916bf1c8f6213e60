// Closing a crawl window, or quitting, while it holds addresses no export has written asks first,
// as a document with unsaved changes does: Export..., Close Without Exporting, Cancel.
#include <optional>

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "app/Application.h"
#include "crawl/CrawlSession.h"
#include "windows/crawl/Toolbar_Main.h"
#include "windows/export/Dlg_Export.h"
#include "windows/export/ListExport.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using Answer = platform::AlertAnswer;

namespace {

class CloseQuestion : public CrawlWindowFixture {
protected:
    CloseQuestion()
        : chooserSeam(chooser)
    {
        chooser.answer = path;
    }

    // Addresses filed as a crawl files them, each new: v0@example.com, v1@..., b0@@example, ...
    void file(Dlg_Dumper* w, int valid, int bad)
    {
        QList<FiledAddress> addresses;
        for (int i = 0; i < valid; ++i)
            addresses.append({AddressVerdict::Valid, QStringLiteral("v%1@example.com").arg(filed++),
                              QStringLiteral("http://e/"), QStringLiteral("E")});
        for (int i = 0; i < bad; ++i)
            addresses.append({AddressVerdict::Bad,
                              QStringLiteral("b%1@@example").arg(filed++),
                              QStringLiteral("http://e/"),
                              {}});
        emit w->session().addressesFiled(addresses);
    }

    // The export dialog, once it is up, exports the valid list (or is cancelled).
    static void answerExportDialog(bool ok)
    {
        auto* look = new QTimer;
        look->setInterval(10);
        QObject::connect(look, &QTimer::timeout, [look, ok, tries = 0]() mutable {
            class Dlg_Export* d = Dlg_Export();
            if (!d->isVisible() && ++tries < 500)
                return;
            look->stop();
            look->deleteLater();
            if (!ok || !d->isVisible()) {
                d->PB_Cancel()->click();
                return;
            }
            d->RB_Valid()->click();
            d->PB_Ok()->click();
        });
        look->start();
    }

    // Ctrl+W in the start box, as the user closes the window; true when the window went. With
    // exportDialog set, the export dialog that the answer opens is answered so.
    static bool pressCtrlW(Dlg_Dumper* w, std::optional<bool> exportDialog = {})
    {
        const QPointer<Dlg_Dumper> window(w);
        if (exportDialog)
            answerExportDialog(*exportDialog);
        // A dialog closed last leaves no window active offscreen.
        activate(w);
        QTest::keyClick(w->CB_URL(), Qt::Key_W, Qt::ControlModifier);
        flushDeferredDeletes();
        return window.isNull();
    }

    QByteArray written() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    exporting::ScriptedSaveFileChooser chooser;
    platform::ScopedSeam<exporting::SaveFileChooser> chooserSeam;
    const QString path = root.path() + QStringLiteral("/kept.txt");
    int filed = 0;
};

} // namespace

TEST_F(CloseQuestion, AWindowWithNothingUnexportedClosesWithoutAsking)
{
    EXPECT_TRUE(pressCtrlW(open()));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(CloseQuestion, AWindowWithAddressesNeverExportedAsksAndDoesWhatTheAnswerSays)
{
    struct Case {
        const char* name;
        Answer answer;
        bool exportDialogOk;
        bool closes;
        bool exported;
    };
    const Case cases[] = {
        {"cancel", Answer::Cancel, false, false, false},
        {"close_without_exporting", Answer::Alternate, false, true, false},
        {"export", Answer::Action, true, true, true},
        {"export_then_cancel_the_export", Answer::Action, false, false, false},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        alerts.shown.clear();
        filed = 0;
        Dlg_Dumper* w = open();
        w->CB_URL()->setEditText(QStringLiteral("site.example"));
        file(w, 2, 1);
        EXPECT_EQ(w->unexportedAddresses(), 3) << c.name;
        alerts.answers = {c.answer};
        const std::optional<bool> exportDialog = c.answer == Answer::Action ? std::optional(c.exportDialogOk)
                                                                            : std::nullopt;
        EXPECT_EQ(pressCtrlW(w, exportDialog), c.closes) << c.name;
        ASSERT_EQ(alerts.shown.size(), 1u) << c.name;
        const platform::AlertRequest& asked = alerts.shown[0];
        EXPECT_EQ(
            asked.message,
            QStringLiteral("Do you want to export the addresses of \"site.example\" before closing it?"))
            << c.name;
        EXPECT_TRUE(asked.explanation.startsWith(QStringLiteral("Addresses never exported: 3."))) << c.name;
        EXPECT_EQ(QStringList({asked.actionCaption, asked.alternateCaption, asked.cancelCaption}),
                  QStringList({QStringLiteral("Export..."), QStringLiteral("Close Without Exporting"),
                               QStringLiteral("Cancel")}));
        EXPECT_TRUE(asked.cancelVisible && asked.alternateVisible);
        EXPECT_EQ(written().contains("v0@example.com\n") && written().contains("v1@example.com\n"),
                  c.exported)
            << c.name;
        if (!c.closes) {
            // Still there, still holding its addresses: the next close asks again.
            alerts.answers = {Answer::Alternate};
            EXPECT_TRUE(pressCtrlW(w)) << c.name;
            EXPECT_EQ(alerts.shown.size(), 2u) << c.name;
        }
    }
}

// An export (by the toolbar) keeps what it wrote; addresses filed afterwards, or those of the
// list not exported, are asked about; an emptied window asks nothing.
TEST_F(CloseQuestion, OnlyAddressesNoExportWroteAreAskedAbout)
{
    Dlg_Dumper* w = open();
    file(w, 2, 0);
    answerExportDialog(true);
    w->ToolbarMain()->ExportButton->trigger();
    EXPECT_TRUE(written().contains("v1@example.com\n")) << written().toStdString();
    EXPECT_EQ(w->unexportedAddresses(), 0);

    file(w, 1, 1);
    EXPECT_EQ(w->unexportedAddresses(), 2);
    alerts.answers = {Answer::Cancel};
    EXPECT_FALSE(pressCtrlW(w));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.shown[0].explanation.startsWith(QStringLiteral("Addresses never exported: 2.")));

    // Reset, confirmed: the window holds nothing to lose.
    alerts.answers = {Answer::Action};
    w->List_Reset();
    EXPECT_EQ(w->unexportedAddresses(), 0);
    EXPECT_TRUE(pressCtrlW(w));
    EXPECT_EQ(alerts.shown.size(), 2u);
}

// During a crawl too: the question comes first, and closing without exporting ends the crawl.
TEST_F(CloseQuestion, ACrawlingWindowAsksAndClosingEndsTheCrawl)
{
    Dlg_Dumper* w = open();
    w->CB_URL()->setEditText(server.url());
    QTest::keyClick(w->CB_URL(), Qt::Key_Return);
    ASSERT_EQ(w->crawlState(), CrawlState::Running);
    file(w, 3, 0);
    EXPECT_EQ(w->unexportedAddresses(), 3) << "rows waiting for the next frame count";
    alerts.answers = {Answer::Cancel};
    EXPECT_FALSE(pressCtrlW(w));
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    alerts.answers = {Answer::Alternate};
    EXPECT_TRUE(pressCtrlW(w));
    EXPECT_EQ(alerts.shown.size(), 2u);
    EXPECT_TRUE(waitUntil([&] { return activities.alive() == 0; }));
}

// File > Quit closes the windows one by one, each asking; one kept open keeps the program running
// and the windows after it open.
TEST_F(CloseQuestion, QuitAsksAndACancelKeepsTheWindowOpen)
{
    Dlg_Dumper* first = open();
    Dlg_Dumper* second = open();
    file(second, 1, 0);
    const QPointer<Dlg_Dumper> kept(second);
    const QPointer<Dlg_Dumper> other(first);
    alerts.answers = {Answer::Cancel};
    requestUserQuit(0);
    ASSERT_TRUE(waitUntil([&] { return alerts.shown.size() == 1; }));
    flushDeferredDeletes();
    EXPECT_FALSE(quittingWithoutQuestions());
    EXPECT_FALSE(kept.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(other.isNull()) << "the front window asked first; the one behind it stays";
}
