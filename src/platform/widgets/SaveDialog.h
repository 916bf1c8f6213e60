// The modal save dialog the update download asks for its destination file with.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Seam.h"

namespace ferrovane::updates {

class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // The path of the file the user chose, opening in folder with suggestedName filled in and
    // no file-type filter; empty when the user cancelled.
    virtual QString chooseFile(const QString& folder, const QString& suggestedName, const QString& title,
                               const QString& prompt) = 0;
};

inline SaveDialog& saveDialog()
{
    return platform::Seam<SaveDialog>::get();
}

// Records each request and answers from a script: a path relative to the asked folder, an
// absolute path, or "" for cancel (also once the script is used up).
class ScriptedSaveDialog : public SaveDialog {
public:
    struct Request {
        QString folder;
        QString suggestedName;
        QString title;
        QString prompt;
    };
    QString chooseFile(const QString& folder, const QString& suggestedName, const QString& title,
                       const QString& prompt) override;
    QStringList answers;
    QList<Request> asked;
};

} // namespace ferrovane::updates

namespace ferrovane::platform {
// A QFileDialog in save mode.
template <>
updates::SaveDialog& Seam<updates::SaveDialog>::defaultInstance();
} // namespace ferrovane::platform
