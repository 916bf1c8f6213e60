// What the preferences window and the authentication sheet ask of the desktop beyond their own
// controls: a pop-up menu at the mouse, the folder chooser, the live state of the Command key
// (Ctrl here) and the width of a caption. One replaceable service, so tests can answer for the user.
#pragma once

#include <deque>

#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/Seam.h"

class QAction;
class QMenu;
class QWidget;

namespace ferrovane::prefs {

class PrefsPlatform {
public:
    virtual ~PrefsPlatform() = default;
    // Shows menu at the mouse and waits; the chosen item, or null when the menu was dismissed.
    virtual QAction* popUpMenu(QMenu& menu) = 0;
    // The system's folder chooser without prompt or starting folder; the chosen folder's
    // native path, or an empty text when the user cancelled.
    virtual QString chooseFolder(QWidget* parent) = 0;
    // Whether the Command key (Ctrl) is held down right now.
    virtual bool commandKeyDown() = 0;
    // The width of text in the named font and size, as moToolbox measures it.
    virtual qint64 textWidth(const QString& text, const QString& fontName, qint64 size, bool bold) = 0;
};

PrefsPlatform& prefsPlatform();

// Answers from a script: the menu item whose data is the next tag (-1 dismisses), the next
// folder (empty cancels), a fixed Command-key state, and widths from a table of texts (the real
// measure for texts not in it). Records the menus' captions and the measured texts.
class ScriptedPrefsPlatform : public PrefsPlatform {
public:
    QAction* popUpMenu(QMenu& menu) override;
    QString chooseFolder(QWidget*) override
    {
        ++folderRequests;
        if (folders.empty())
            return {};
        const QString folder = folders.front();
        folders.pop_front();
        return folder;
    }
    bool commandKeyDown() override { return commandKey; }
    qint64 textWidth(const QString& text, const QString& fontName, qint64 size, bool bold) override;

    std::deque<int> menuTags;
    QList<QStringList> menus;
    std::deque<QString> folders;
    int folderRequests = 0;
    bool commandKey = false;
    QHash<QString, qint64> widths;
    QStringList measured;
};

} // namespace ferrovane::prefs

namespace ferrovane::platform {
template <>
prefs::PrefsPlatform& Seam<prefs::PrefsPlatform>::defaultInstance();
}
