// Shows the review window over a throw-away home, with a local stand-in for the maker's
// services, to look at it as a user would: review_demo [fresh|rated|label].
// "label" shows HTML labels with links and styles instead.
#include <QApplication>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "TestHttpServer.h"
#include "app/Main.h"
#include "platform/CredentialStore.h"
#include "platform/Folders.h"
#include "platform/ServiceUrl.h"
#include "review/Dlg_Review.h"
#include "review/moReview.h"
#include "widgets/LinkOpening.h"
#include "widgets/VedudizaHTMLLabel.h"

using namespace ferrovane;

namespace {

// Fills one window with four labels and runs the event loop itself, so the caller only passes on
// the exit code. Nothing of the review window is set up in this mode.
int showLabels()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("HTML labels"));
    window.setGeometry(40, 40, 520, 260);
    const char* texts[] = {
        "Plain, <b>bold</b>, <i>italic</i>, <u>underlined</u> and <font color=\"#C83400\">red</font>.",
        "<font size=\"18\">Large</font> and <font size=\"9\">small</font> share their top line.",
        "Visit <a href=\"https://example.org/\">the home page</a> or <a href=\"http://example.org/help\">help</a>.<br>"
        "A second row with <a href=\"https://example.org/2\">another link</a>.",
        "<font color=\"#717980\" face=\"Arial, Helvetica, Verdana\" size=\"11\"></font><font color=\"#003DB8\" "
        "face=\"Arial, Helvetica, Verdana\" size=\"11\">1024</font><font color=\"#717980\" face=\"Arial, Helvetica, "
        "Verdana\" size=\"11\"> characters remaining</font>",
    };
    const qint64 aligns[] = {0, 2, 0, 3};
    int top = 10;
    for (int i = 0; i < 4; ++i) {
        // The window is the parent and deletes the labels when it goes out of scope.
        auto* label = new VedudizaHTMLLabel(&window);
        // The third text has a line break and gets 70 pixels instead of 40. With the matching
        // steps below, the tops are 10, 60, 110 and 190, which leaves 10 pixels between
        // neighbours.
        label->setGeometry(10, top, 500, i == 2 ? 70 : 40);
        label->setLinkColor(QColor(0, 0, 255));
        label->setTextAlign(aligns[i]);
        label->setText(QString::fromUtf8(texts[i]));
        widgets::openLinksInBrowser(*label);
        top += i == 2 ? 80 : 50;
    }
    window.show();
    return QApplication::exec();
}

} // namespace

// A word other than "rated" or "label" gives the same window as "fresh", the default without an
// argument.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fresh");
    if (mode == QLatin1String("label"))
        return showLabels();

    // The order of these locals matters: they are destroyed in reverse, so main goes first, while
    // the seams are still in place, and each seam goes before the object it was given.
    QTemporaryDir root;
    platform::RootedFolders folders(root.path());
    platform::ScopedSeam<platform::Folders> foldersSeam(folders);
    platform::MemoryCredentialStore credentials;
    platform::ScopedSeam<platform::CredentialStore> credentialSeam(credentials);
    testing::TestHttpServer services;
    services.route("/store/get_owner_data.php",
                   testing::route::page("Ann Example;1;ann@example.org", "text/plain"));
    services.route("/store/get_rating_and_review_data.php", testing::route::page("4.33;1234", "text/plain"));
    services.route("/store/add_rating_and_review.php", testing::route::page("1", "text/plain"));
    platform::ScopedServiceUrl serviceUrl(services.url(QString()));

    Main main;
    main.Prefs_CreateFolders();
    main.Prefs_SetDefaults();
    main.Interface_InitIcons();
    // The kept title and text are set before the window is created below.
    if (mode == QLatin1String("rated")) {
        moReview::Review_Title = QStringLiteral("Finds every address");
        moReview::Review_Text = QStringLiteral(
            "Crawled our whole intranet in minutes.\nThe lists export cleanly.");
    }

    QWidget crawl;
    crawl.setGeometry(20, 20, 800, 600);
    crawl.show();
    // The rating can only be given once the window exists. The handler is called directly, as a
    // press on the fourth star would do, so the window comes up with four stars fixed and Submit
    // enabled.
    Dlg_Review* review = Dlg_Review::instance();
    if (mode == QLatin1String("rated"))
        review->CV_Star_MouseDown(4);
    // No exec() follows on this path: as soon as this call returns, main ends and the temporary
    // home is removed.
    moReview::Show_Dialog(review, &crawl, true);
    return 0;
}
