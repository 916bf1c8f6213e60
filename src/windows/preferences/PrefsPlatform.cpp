/*
 * Answers the preferences window's questions to the desktop in two ways: with Qt's own dialogs,
 * mouse position and key state, or from queues and tables filled beforehand. Callers ask
 * prefsPlatform(), which hands out the instance the seam holds; the seam's default is the desktop
 * one.
 */
#include "windows/preferences/PrefsPlatform.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>

#include "text/moToolbox.h"

namespace ferrovane::prefs {

namespace {

class DesktopPrefsPlatform : public PrefsPlatform {
public:
    QAction* popUpMenu(QMenu& menu) override { return menu.exec(QCursor::pos()); }
    QString chooseFolder(QWidget* parent) override
    {
        const QString folder = QFileDialog::getExistingDirectory(parent, QString(), QString(),
                                                                 QFileDialog::ShowDirsOnly);
        return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder);
    }
    bool commandKeyDown() override
    {
        // Asks the system for the keys held at this moment; keyboardModifiers() would only tell
        // the state as of the last event received.
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    }
    qint64 textWidth(const QString& text, const QString& fontName, qint64 size, bool bold) override
    {
        return moToolbox::Graph_GetTextSizeinPixels(text, fontName, size, bold);
    }
};

} // namespace

PrefsPlatform& prefsPlatform()
{
    return platform::Seam<PrefsPlatform>::get();
}

QAction* ScriptedPrefsPlatform::popUpMenu(QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Recorded before the queue is looked at, so a menu that gets no answer is listed too.
    menus << captions;
    if (menuTags.empty())
        return nullptr;
    const int tag = menuTags.front();
    menuTags.pop_front();
    // An item without data is passed over, since its toInt() gives 0 and would answer to tag 0.
    // The tag is used up even when no item carries it.
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == tag)
            return action;
    return nullptr;
}

qint64 ScriptedPrefsPlatform::textWidth(const QString& text, const QString& fontName, qint64 size, bool bold)
{
    measured << text;
    // Looked up with an iterator so that a width of 0 in the table counts as an answer.
    if (const auto it = widths.constFind(text); it != widths.constEnd())
        return *it;
    return moToolbox::Graph_GetTextSizeinPixels(text, fontName, size, bold);
}

} // namespace ferrovane::prefs

namespace ferrovane::platform {
template <>
prefs::PrefsPlatform& Seam<prefs::PrefsPlatform>::defaultInstance()
{
    static prefs::DesktopPrefsPlatform platform;
    return platform;
}
} // namespace ferrovane::platform
