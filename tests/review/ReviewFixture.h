// The review window over a fresh application: a local stand-in for the maker's services, plain
// coloured pictures for the icon and the stars, and the kept review state reset.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "app/Pictures.h"
#include "platform/ServiceUrl.h"
#include "platform/widgets/Canvas.h"
#include "review/Dlg_Review.h"
#include "review/moReview.h"
#include "widgets/VedudizaHTMLLabel.h"

namespace ferrovane::testing {

// Every picture a solid colour by name: on yellow, off grey, blue blue, the default icon red.
class ColouredPictures : public PictureLoader {
public:
    QPixmap load(const QString& name) override
    {
        QPixmap picture(8, 8);
        picture.fill(name == u"Icon_Star_Rating_on"     ? QColor(Qt::yellow)
                     : name == u"Icon_Star_Rating_blue" ? QColor(Qt::blue)
                     : name == u"Icon_Star_Rating_off"  ? QColor(Qt::gray)
                                                        : QColor(Qt::red));
        return picture;
    }
};

class ReviewFixture : public AppFixture {
protected:
    ReviewFixture()
        : services(server.url(QString()))
        , picturesSeam(pictures)
    {
        forgetLoadedPictures();
        app->Prefs_CreateFolders();
        app->Prefs_SetDefaults();
        moReview::LaunchCount = 1;
        moReview::Reviewed = false;
        moReview::Review_Title.clear();
        moReview::Review_Text.clear();
    }
    ~ReviewFixture() override
    {
        delete window.data();
        flushDeferredDeletes();
        forgetLoadedPictures();
    }

    Dlg_Review* open()
    {
        window = Dlg_Review::instance();
        return window;
    }
    // The settings file's value for key ("Reviewed="); a null text when the key is missing.
    QString stored(const QString& key) const
    {
        const QString text = readText(app->Folder_Prefs.child(QStringLiteral("Preferences")).path());
        for (const QString& line : text.split(u'\n'))
            if (line.startsWith(key + u'\t'))
                return line.mid(key.size() + 1).remove(u'\r');
        return {};
    }
    // The colour at the centre of a star, as it paints.
    static QColor colourOf(QWidget* canvas)
    {
        return canvas->grab().toImage().pixelColor(canvas->width() / 2, canvas->height() / 2);
    }

    TestHttpServer server;
    platform::ScopedServiceUrl services;
    ColouredPictures pictures;
    platform::ScopedSeam<PictureLoader> picturesSeam;
    QPointer<Dlg_Review> window;
};

} // namespace ferrovane::testing
