// The about box: one at a time, its lines, icon and logo, File > Close, and its tools menu with
// the licence agreement and the factory reset.
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "Pictures.h"
#include "QtPrinters.h"
#include "UpdateFixture.h"
#include "platform/widgets/Canvas.h"
#include "settings/SettingsFile.h"
#include "updates/Dlg_About.h"
#include "updates/Dlg_LicenseAgreement.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::AlertAnswer;

namespace {

// Gives the about box solid-coloured pictures in place of the real ones, so that a single pixel
// tells which picture was drawn. Menu choices and alert answers are queued before a press, and
// what was shown is read from the recorders afterwards.
class AboutBox : public UpdateFixture {
protected:
    AboutBox()
    {
        pictures.pictures[QStringLiteral("Icon_App_Default")] = {Qt::red, {128, 128}};
        // Larger than the 90 by 20 canvas on purpose. Shrunk to fit, 120 by 30 would become 80 by
        // 20 and miss the corner pixel at 89, 19; cut off, it covers that pixel.
        pictures.pictures[QStringLiteral("LogoTalvenor")] = {Qt::black, {120, 30}};
        pictures.pictures[QStringLiteral("LogoTalvenor_Inverted")] = {Qt::white, {120, 30}};
        pictures.pictures[QStringLiteral("Btn_small_others")] = {Qt::gray, {26, 18}};
        pictures.pictures[QStringLiteral("Icon_Menu_License_Show")] = {Qt::blue, {16, 16}};
        pictures.pictures[QStringLiteral("Icon_Menu_License_ResetPrefs")] = {Qt::yellow, {16, 16}};
        picturesSeam.emplace(pictures);
    }
    ~AboutBox() override
    {
        // The windows go first, then their deferred deletion is carried out, and only then does
        // the seam end: a box that still exists could be painted and ask for a picture.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        flushDeferredDeletes();
        picturesSeam.reset();
    }

    // Presses the tools button with the menu choice and the alert answer given.
    bool pressTools(const QString& choice, std::optional<AlertAnswer> answer = {})
    {
        // Both answers have to be in place before the handler runs, since it opens the menu and
        // the alert within the call. An empty choice means that nothing was picked.
        popups.answers = {choice};
        if (answer)
            alerts.answers = {*answer};
        auto& box = Dlg_About();
        // The handler is called directly, so that its return value can be checked; a mouse click
        // would not hand it back.
        return box.CV_Tools_MouseDown(*box.CV_Tools(), 3, 4);
    }
    QString settingsFile() const { return app->Folder_Prefs.child(QStringLiteral("Preferences")).path(); }
    QList<Dlg_LicenseAgreement*> licenceWindows() const
    {
        QList<Dlg_LicenseAgreement*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<Dlg_LicenseAgreement*>(w); l && l->isVisible())
                found << l;
        return found;
    }

    // Declared before the seam that refers to it, so that it is destroyed after it.
    SolidPictures pictures;
    std::optional<platform::ScopedSeam<PictureLoader>> picturesSeam;
};

} // namespace

TEST_F(AboutBox, ThereIsOneAtATimeAndClosingDiscardsIt)
{
    EXPECT_FALSE(app->_AppleAboutMenu_Action());
    // The word class is needed because a function of the same name hides the type. The QPointer
    // turns null when the window is deleted, which is how the test sees that closing also discards
    // it.
    QPointer<class Dlg_About> first = Dlg_About::openWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    app->_AppleAboutMenu_Action();
    EXPECT_EQ(Dlg_About::openWindow(), first.data());
    // The function leads to the same window as long as one is open, so the tests may call it to
    // open the box or to reach it.
    EXPECT_EQ(&Dlg_About(), first.data());
    first->close();
    // Deletion is deferred to the event loop; without the flush the pointer could still be set
    // here.
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    app->_AppleAboutMenu_Action();
    EXPECT_NE(Dlg_About::openWindow(), nullptr);
}

TEST_F(AboutBox, ShowsNameVersionAndCopyrightOnFixedPlaces)
{
    for (const bool sandboxed : {false, true}) {
        // Set before the box is opened. The close and flush at the end of the pass make sure that
        // the next one looks at a new box, not at one opened under the other flag.
        app->isSandBoxed = sandboxed;
        auto& box = Dlg_About();
        EXPECT_EQ(box.size(), QSize(420, 233));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "not resizable";
        EXPECT_TRUE(box.windowTitle().isEmpty());
        EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(box.StaticText7()->text(), QStringLiteral("Ferrovane"));
        EXPECT_EQ(box.StaticText7()->font().pointSize(), 18);
        EXPECT_TRUE(box.StaticText7()->font().bold());
        EXPECT_EQ(box.ST_Version()->text(), sandboxed ? QStringLiteral("1.3.5-US (8) 64bit (SandBoxed)")
                                                      : QStringLiteral("1.3.5-US (8) 64bit"));
        EXPECT_EQ(box.StaticText1()->text(), QStringLiteral("© 2025-2026 - Talvenor - All rights reserved."));
        EXPECT_EQ(box.ST_Version()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // The icon is centred in the 420 wide box: 178 + 64 / 2 = 210. The logo's canvas shares
        // that middle, with 165 + 90 / 2 = 210.
        EXPECT_EQ(box.Canvas1()->geometry(), QRect(178, 16, 64, 64));
        EXPECT_EQ(box.CV_Tools()->geometry(), QRect(386, 11, 26, 18));
        EXPECT_EQ(box.Canvas4()->geometry(), QRect(165, 147, 90, 20));
        EXPECT_EQ(box.Separator1()->geometry(), QRect(8, 191, 405, 4));
        EXPECT_EQ(box.Separator2()->geometry(), QRect(8, 135, 405, 4));
        box.close();
        flushDeferredDeletes();
    }
}

TEST_F(AboutBox, TheIconIsScaledToTheCanvasAndTheLogoFollowsTheAppearance)
{
    auto& box = Dlg_About();
    EXPECT_EQ(shownColour(box.Canvas1(), {0, 0}), QColor(Qt::red));
    // The last pixel of the canvas; an icon drawn smaller than 64 by 64 would leave it in another
    // colour.
    EXPECT_EQ(shownColour(box.Canvas1(), {63, 63}), QColor(Qt::red)) << "the default icon fills 64 by 64";
    QPixmap set(128, 128);
    set.fill(Qt::green);
    // Changed while the box is open: the next drawing takes the new icon, so the canvas does not
    // keep the one it started with.
    app->Prefs_AppIcon = set;
    EXPECT_EQ(shownColour(box.Canvas1(), {63, 63}), QColor(Qt::green));

    // A logo larger than the canvas is cut off, not shrunk: the canvas is covered corner to corner.
    EXPECT_EQ(shownColour(box.Canvas4(), {89, 19}), QColor(Qt::black));
    QPalette dark = box.palette();
    // A dark window colour in the box's own palette is enough to switch the logo; the system's
    // appearance is not touched.
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    box.setPalette(dark);
    EXPECT_EQ(shownColour(box.Canvas4(), {0, 0}), QColor(Qt::white))
        << "the inverted logo in the dark appearance";
}

TEST_F(AboutBox, FileCloseAndEscapeCloseTheBoxInFront)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_W, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier}};
    for (const auto& k : keys) {
        auto& box = Dlg_About();
        // After the flush the reference points to a destroyed window, so from there on only this
        // pointer may be used.
        QPointer<class Dlg_About> open = &box;
        box.activateWindow();
        // Activation is asynchronous. The menu state and the keys depend on which window is in
        // front, so the test stops here if the box never gets there.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        // Has the menu work out its item states for the box now in front, before the state of
        // Close is read.
        Menu::instance().evaluate();
        EXPECT_TRUE(FileClose()->isEnabled());
        QTest::keyClick(&box, k.key, k.modifiers);
        flushDeferredDeletes();
        EXPECT_TRUE(open.isNull()) << "key " << k.key;
        EXPECT_EQ(Dlg_About::openWindow(), nullptr);
    }
}

TEST_F(AboutBox, TheToolsMenuOffersTheLicenceAndTheResetAndEveryBranchReturnsFalse)
{
    // Dismissing the menu shows it once and does nothing more: no licence window and no alert.
    EXPECT_FALSE(pressTools(QString()));
    ASSERT_EQ(popups.shown.size(), 1);
    EXPECT_EQ(popups.shown[0], (QStringList{QStringLiteral("License Agreement*"), QStringLiteral("-"),
                                            QStringLiteral("Restore Factory Settings*")}));
    EXPECT_TRUE(licenceWindows().isEmpty());
    EXPECT_TRUE(alerts.shown.empty());

    // Chosen twice to show that licence windows, unlike the about box, are not limited to one.
    EXPECT_FALSE(pressTools(QStringLiteral("License Agreement")));
    EXPECT_FALSE(pressTools(QStringLiteral("License Agreement")));
    const QList<Dlg_LicenseAgreement*> windows = licenceWindows();
    ASSERT_EQ(windows.size(), 2) << "a new window each time";
    for (Dlg_LicenseAgreement* w : windows) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("License Agreement"));
        // The same two dashes come back as the sku parameter of the address below.
        EXPECT_EQ(w->mSKU, QStringLiteral("--"));
        // Compared fully encoded, since the default text form of a QUrl may show some characters
        // decoded.
        EXPECT_EQ(w->pageAddress().toString(QUrl::FullyEncoded),
                  standIn.server.url(
                      QStringLiteral("/site/support/us/common/license_agreement.php?sku=--&output=html")));
        EXPECT_FALSE(w->isModal());
    }
    EXPECT_NE(Dlg_About::openWindow(), nullptr) << "the about box stays open";
}

TEST_F(AboutBox, TheFactoryResetAsksThenDeletesTheFileAndForgetsTheSettings)
{
    // Every value set here differs from its first-run value checked further down, such as 12
    // connections against 6, so a setting the reset forgot would show.
    app->Prefs_Load();
    app->Prefs_Connections = 12;
    app->Prefs_UserAgent = QStringLiteral("Custom/1.0");
    app->Prefs_CheckForUpdatesAtLaunch = 1;
    app->Prefs_LastUpdateCheckDate = 20260301;
    app->Prefs_ProxyPassword = QStringLiteral("secret");
    app->Map_SetEntry(QStringLiteral("Zip"), QStringLiteral("application/zip"), QStringLiteral(".zip"), {},
                      {}, {}, QStringLiteral("1"), QStringLiteral("0"), 680);
    app->Url_History.append(QStringLiteral("https://example.com/"));
    app->Prefs_Save();
    // Kept byte for byte, so that the check after Cancel notices any rewriting of the file that
    // changes it.
    const QByteArray saved = readBytes(settingsFile());

    // Cancel changes nothing.
    EXPECT_FALSE(pressTools(QStringLiteral("Restore Factory Settings"), AlertAnswer::Cancel));
    ASSERT_EQ(alerts.shown.size(), 1u);
    // Refers into the recorder's list, so it is read completely before the next press adds an
    // alert to that list.
    const platform::AlertRequest& ask = alerts.shown[0];
    EXPECT_EQ(ask.icon, platform::AlertIcon::Caution);
    EXPECT_EQ(ask.title, QStringLiteral("Warning"));
    EXPECT_EQ(ask.message,
              QStringLiteral(
                  "Do you really want to reset the Ferrovane preferences to the factory default settings?"));
    EXPECT_TRUE(ask.explanation.startsWith(QStringLiteral("If you click on the OK button")));
    EXPECT_EQ(ask.actionCaption, QStringLiteral("OK"));
    EXPECT_EQ(ask.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(ask.cancelVisible);
    EXPECT_FALSE(ask.alternateVisible);
    EXPECT_TRUE(ask.beep);
    EXPECT_EQ(readBytes(settingsFile()), saved);
    EXPECT_EQ(app->Prefs_Connections, 12);

    // OK deletes the file at once, and what is in memory is a first run's.
    EXPECT_FALSE(pressTools(QStringLiteral("Restore Factory Settings"), AlertAnswer::Action));
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_EQ(app->Prefs_Connections, 6);
    EXPECT_EQ(app->Prefs_UserAgent, QStringLiteral("Mozilla/3.0 (Macintosh; I; PPC)"));
    EXPECT_EQ(app->Prefs_CheckForUpdatesAtLaunch, -1);
    EXPECT_EQ(app->Prefs_LastUpdateCheckDate, 0);
    EXPECT_TRUE(app->Prefs_ProxyPassword.isEmpty());
    EXPECT_EQ(app->etx_map.lastRow(), 21);
    EXPECT_EQ(app->Url_History.upperBound(), 0);
    // Clearing the password in memory is not enough, because it is also kept in the credential
    // store, from where a later start would read it.
    QString stored;
    EXPECT_NE(credentials.read(stored), platform::CredentialStore::Status::Ok)
        << "no password comes back at the next start";

    // The next save (a crawl window closing, say) writes the first-run values, not the old ones.
    app->Prefs_Save();
    // A second application object knows only what is on disk, so its values show what the save
    // really wrote.
    Main fresh;
    fresh.Prefs_CreateFolders();
    fresh.Prefs_Load();
    EXPECT_EQ(fresh.Prefs_Connections, 6);
    EXPECT_EQ(fresh.Prefs_CheckForUpdatesAtLaunch, -1);
    EXPECT_EQ(fresh.etx_map.lastRow(), 21);
    EXPECT_FALSE(readBytes(settingsFile()).contains("Custom/1.0"));
}

TEST_F(AboutBox, AResetWithoutAFileIsSilentAndWithoutAFolderIsLogged)
{
    // Nothing has been saved in this test, so the reset finds no file to delete; that must not
    // count as a failure.
    ASSERT_FALSE(QFile::exists(settingsFile()));
    EXPECT_FALSE(pressTools(QStringLiteral("Restore Factory Settings"), AlertAnswer::Action));
    EXPECT_EQ(alerts.shown.size(), 1u) << "the question only";
    EXPECT_TRUE(QDir(app->Folder_ErrorLogs.path()).entryList(QDir::Files).isEmpty());

    // Pressed for real, a missing preferences folder ends in the handler of unhandled failures.
    const QString errorLogs = app->Folder_ErrorLogs.path();
    app->Prefs_Connections = 12;
    // An empty item stands for the missing folder.
    app->Folder_Prefs = FolderItem();
    // Queued by hand because pressTools calls the handler directly. The failure has to travel
    // through real event delivery to reach the application's own handler.
    popups.answers = {QStringLiteral("Restore Factory Settings")};
    alerts.answers = {AlertAnswer::Action};
    auto& box = Dlg_About();
    QTest::mouseClick(box.CV_Tools(), Qt::LeftButton, {}, QPoint(5, 5));
    // The recorder still holds the first press, so two menus in all.
    EXPECT_EQ(popups.shown.size(), 2);
    // The failure over the folder comes before the settings in memory are touched; the reset does
    // not stop halfway.
    EXPECT_EQ(app->Prefs_Connections, 12) << "nothing changed";
    EXPECT_NE(Dlg_About::openWindow(), nullptr);
    const QStringList logs = QDir(errorLogs).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(
        readText(errorLogs + u'/' + logs[0]).contains(QStringLiteral("[Main] UnhandledException (event)")));
}
