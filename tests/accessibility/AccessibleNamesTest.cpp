// Every window the program opens gives each control a screen reader reaches a name, and each
// label that shows a figure (or nothing yet) a description of what it counts: a label reads its
// text as its name, so a name set on it would hide the figure.
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolBar>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "ExportFixture.h"
#include "platform/ServiceUrl.h"
#include "platform/widgets/Canvas.h"
#include "review/Dlg_Review.h"
#include "updates/Dlg_About.h"
#include "updates/Dlg_LicenseAgreement.h"
#include "updates/Dlg_Progress.h"
#include "updates/Dlg_VersionHistory.h"
#include "windows/export/Dlg_Export.h"
#include "windows/lists/Dlg_Lists.h"
#include "windows/lists/PopupMenus.h"
#include "windows/preferences/Dlg_AuthSettings.h"
#include "windows/preferences/Dlg_Prefs.h"
#include "windows/preferences/PrefsPlatform.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

class AccessibleNames : public CrawlWindowFixture {
protected:
    AccessibleNames()
        : services(server.url(QString()))
        , prefsSeam(prefsDesktop)
        , menusSeam(menus)
    {
        app->Map_Init();
    }

    platform::ScopedServiceUrl services;
    prefs::ScriptedPrefsPlatform prefsDesktop;
    platform::ScopedSeam<prefs::PrefsPlatform> prefsSeam;
    ScriptedPopupMenus menus;
    platform::ScopedSeam<PopupMenus> menusSeam;
};

// Qt builds the insides of its composite controls (scroll bars and viewports, header views, a
// combo box's or spin box's line edit) and names its own helpers "qt_…" (a toolbar's extension
// button, a tab widget's tab bar): the composite carries the name for them.
bool builtByQt(const QWidget* w, const QWidget* window)
{
    if (w->objectName().startsWith(u"qt_"))
        return true;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// A text that holds no letter is a figure, a picture or nothing yet.
bool isFigure(const QString& text)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return !text.contains(letter);
}

// A control a user reaches or that shows something: whatever takes focus, item views, buttons,
// toolbars, progress bars and pictures.
bool reachable(const QWidget* w)
{
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractItemView*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QToolBar*>(w)
           || qobject_cast<const QProgressBar*>(w) || qobject_cast<const crawlwindow::Canvas*>(w);
}

QString described(const QWidget* w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

// Every control of window that a screen reader would find without a name, and every label
// that shows a figure without a description.
QStringList unnamed(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (builtByQt(w, window))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (!face) {
            out << described(w) + QStringLiteral(": no accessible interface");
            continue;
        }
        const QString name = face->text(QAccessible::Name);
        if (face->role() == QAccessible::StaticText) {
            if (isFigure(name) && face->text(QAccessible::Description).isEmpty())
                out << described(w)
                           + QStringLiteral(": the figure \"%1\" says nothing of what it counts").arg(name);
        } else if (qobject_cast<const QComboBox*>(w)) {
            // On Linux a combo box reads its text as its name: the label beside it names it.
            if (face->relations(QAccessible::Label).isEmpty())
                out << described(w) + QStringLiteral(": no label");
        } else if (reachable(w) && name.isEmpty()) {
            out << described(w) + QStringLiteral(": no name");
        }
    }
    return out;
}

} // namespace

TEST_F(AccessibleNames, EveryWindowNamesItsControls)
{
    CrawlWindowStandIn crawlStandIn;
    struct Window {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> close;
    };
    const auto closeAndDelete = [](QWidget* w) {
        w->close();
        delete w;
    };
    const Window windows[] = {
        {"crawl window", [this] { return static_cast<QWidget*>(open()); }, [](QWidget*) {}},
        {"preferences", [] { return static_cast<QWidget*>(Dlg_Prefs::instance()); },
         [](QWidget* w) { static_cast<Dlg_Prefs*>(w)->Close(); }},
        {"authentication sheet",
         [this] {
             return static_cast<QWidget*>(
                 Dlg_AuthSettings::showSheet(app->WindowPtr.at(int(app->Window_Number))));
         },
         [](QWidget* w) { static_cast<Dlg_AuthSettings*>(w)->Close(); }},
        {"URL lists",
         [&crawlStandIn] {
             class Dlg_Lists* lists = Dlg_Lists();
             lists->ParentWindow = &crawlStandIn;
             return static_cast<QWidget*>(lists);
         },
         closeAndDelete},
        {"export",
         [&crawlStandIn] {
             class Dlg_Export* dialog = Dlg_Export();
             dialog->ParentWindow = &crawlStandIn;
             return static_cast<QWidget*>(dialog);
         },
         closeAndDelete},
        {"review", [] { return static_cast<QWidget*>(Dlg_Review::instance()); }, closeAndDelete},
        {"about box", [] { return static_cast<QWidget*>(&Dlg_About()); }, [](QWidget* w) { w->close(); }},
        {"progress", [] { return static_cast<QWidget*>(&Dlg_Progress()); }, [](QWidget* w) { w->close(); }},
        {"what's new",
         [] {
             return static_cast<QWidget*>(
                 new Dlg_VersionHistory(QStringLiteral("What's new?"), QStringLiteral("12"),
                                        QStringLiteral("1.3.5"), QStringLiteral("2.0.0")));
         },
         closeAndDelete},
        {"licence agreement",
         [] {
             return static_cast<QWidget*>(
                 new Dlg_LicenseAgreement(QStringLiteral("License Agreement"), QStringLiteral("--")));
         },
         closeAndDelete},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        QPointer<QWidget> w = window.open();
        ASSERT_TRUE(w);
        w->show();
        QCoreApplication::processEvents();
        const QStringList missing = unnamed(w);
        EXPECT_TRUE(missing.isEmpty())
            << window.name << ":\n  " << missing.join(QStringLiteral("\n  ")).toStdString();
        if (w)
            window.close(w);
        flushDeferredDeletes();
    }
}
