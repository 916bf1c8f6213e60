// The windows a crawl window opens that belong to other parts of the program: the preferences
// window, the URL-lists window and the site-authentication sheet; tests install a recording
// fake.
#pragma once

#include <functional>

#include <QStringList>

#include "platform/Seam.h"

class QWidget;

namespace ferrovane::crawlwindow {

class Neighbours {
public:
    virtual ~Neighbours() = default;
    // Shows the single preferences window (Dlg_Prefs) over window and returns at once.
    virtual void showPreferences(QWidget* window) = 0;
    // Shows the single URL-lists window (Dlg_Lists) and returns at once.
    virtual void showURLLists() = 0;
    // Shows the site-authentication sheet (Dlg_AuthSettings) over parent, modal to it; finished
    // runs once it has closed, after OK stored the fields into Main or Cancel stored nothing.
    virtual void showAuthSettings(QWidget* parent, std::function<void()> finished) = 0;
};

inline Neighbours& neighbours()
{
    return platform::Seam<Neighbours>::get();
}

// Records the calls; the sheet "closes" at once after setting Main's user name and password to
// the next scripted pair (nothing stored when the script is used up, as with Cancel).
class RecordingNeighbours : public Neighbours {
public:
    void showPreferences(QWidget*) override { calls << QStringLiteral("Preferences"); }
    void showURLLists() override { calls << QStringLiteral("Lists"); }
    void showAuthSettings(QWidget* parent, std::function<void()> finished) override;

    struct Credentials {
        QString userID;
        QString password;
    };
    QList<Credentials> sheetAnswers;
    QStringList calls;
};

} // namespace ferrovane::crawlwindow

namespace ferrovane::platform {
template <>
crawlwindow::Neighbours& Seam<crawlwindow::Neighbours>::defaultInstance();
}
