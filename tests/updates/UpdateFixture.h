// A fresh application over a temporary home, with the maker's services played by a local
// HTTPS stand-in that only the tests' authority signs, and the save dialog, the pop-up menu,
// the quit and the browser replaced by recording fakes.
#pragma once

#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include "AppFixture.h"
#include "TestHttpServer.h"
#include "app/Menu.h"
#include "platform/Browser.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/SaveDialog.h"
#include "platform/ServiceUrl.h"
#include "updates/Quitter.h"
#include "updates/ServiceTrust.h"

namespace ferrovane::testing {

// The maker's services: the version, the installer's address, the installer, the news and
// the licence pages. Each answer can be replaced by a route of the test's own.
class ServiceStandIn {
public:
    ServiceStandIn()
    {
        setVersion("1.3.5");
        server.route("/pads/download.php", [this](const RecordedRequest&, Responder& r) {
            r.send(reply::page(installerAddress.isEmpty()
                                   ? server.url(QStringLiteral("/files/Ferrovane-2.0.0.dmg")).toUtf8()
                                   : installerAddress,
                               "text/plain"));
        });
        server.route("/files/Ferrovane-2.0.0.dmg", route::streamed(installerPieces(), 10));
        server.route("/store/getnews.php",
                     route::page("<html><body><h1>News</h1><p>Faster crawls.</p></body></html>"));
        server.route("/site/support/us/common/license_agreement.php",
                     route::page("<html><body><h1>License</h1></body></html>"));
    }

    void setVersion(const QByteArray& body, int status = 200)
    {
        server.route("/pads/getversion.php", route::fixed(reply::status(status, body, "text/plain")));
    }

    static QList<QByteArray> installerPieces() { return {"DISKIMAGE-", QByteArray(3000, 'x'), "-END"}; }
    static QByteArray installerBytes() { return installerPieces().join(); }

    TestHttpsServer server;
    // What the download-URL request answers; empty: the stand-in's own installer.
    QByteArray installerAddress;
};

// Holds a streamed reply after its first piece until the test releases the rest.
struct HeldReply {
    Handler handler(const QByteArray& first, const QByteArray& rest)
    {
        return [this, first, rest](const RecordedRequest&, Responder& r) {
            r.write(reply::raw(200,
                               {{"Content-Type", "application/octet-stream"},
                                {"Content-Length", QByteArray::number(first.size() + rest.size())}},
                               {}, false)
                    + first);
            held.emplace(r);
            this->rest = rest;
        };
    }
    void release()
    {
        if (held)
            held->send(rest);
    }
    std::optional<Responder> held;
    QByteArray rest;
};

class UpdateFixture : public AppFixture {
protected:
    UpdateFixture()
        : serviceUrl(standIn.server.url(QString()))
        , trust(TestCertificates::authority())
        , trustSeam(trust)
        , saveSeam(saves)
        , popupSeam(popups)
        , quitSeam(quits)
        , browserSeam(browser)
    {
        Menu::instance();
        QDir().mkpath(folders.desktop());
        app->Prefs_CreateFolders();
        app->Prefs_AppVersion = QStringLiteral("1.3.5-US (8)");
    }
    ~UpdateFixture() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        flushDeferredDeletes();
        Menu::reset();
    }

    QString desktop(const QString& name = QString()) const
    {
        return folders.desktop() + (name.isEmpty() ? QString() : u'/' + name);
    }
    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ServiceStandIn standIn;
    platform::ScopedServiceUrl serviceUrl;
    updates::FixedServiceTrust trust;
    platform::ScopedSeam<updates::ServiceTrust> trustSeam;
    updates::ScriptedSaveDialog saves;
    platform::ScopedSeam<updates::SaveDialog> saveSeam;
    updates::ScriptedPopupMenu popups;
    platform::ScopedSeam<updates::PopupMenu> popupSeam;
    updates::RecordingQuitter quits;
    platform::ScopedSeam<updates::Quitter> quitSeam;
    platform::RecordingBrowser browser;
    platform::ScopedSeam<platform::Browser> browserSeam;
};

} // namespace ferrovane::testing
