// The crawl window's export command: the export dialog, then a save dialog, then the file.
#pragma once

#include <QString>

#include "platform/Seam.h"

class QFileDialog;
class QWidget;

namespace ferrovane::exporting {

// The platform's save dialog.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // The chosen file's path, or an empty text when the user cancelled. The dialog starts in
    // folder; a name typed without an extension gets ".txt".
    virtual QString choose(QWidget* parent, const QString& mimeTypeFilter, const QString& defaultName,
                           const QString& folder) = 0;
};

inline SaveFileChooser& saveFileChooser()
{
    return platform::Seam<SaveFileChooser>::get();
}

// Answers with a fixed path, recording what it was asked; an empty path acts as Cancel.
class ScriptedSaveFileChooser : public SaveFileChooser {
public:
    QString choose(QWidget*, const QString& mimeTypeFilter, const QString& defaultName,
                   const QString& folder) override
    {
        ++calls;
        askedFilter = mimeTypeFilter;
        askedName = defaultName;
        askedFolder = folder;
        return answer;
    }
    QString answer;
    int calls = 0;
    QString askedFilter;
    QString askedName;
    QString askedFolder;
};

// The folder the save dialog starts in: the folder of the last export of this run while it
// exists, else the user's documents folder, else the home folder.
QString exportStartFolder();

// The save dialog as the export shows it: saving, starting in folder with defaultName, ".txt"
// added to a name typed without an extension.
void setUpSaveDialog(QFileDialog& dialog, const QString& mimeTypeFilter, const QString& defaultName,
                     const QString& folder);

// Dlg_Dumper::List_Export (which sets Main.ParentWindow to its window first): exports one of the
// result lists of window, a window holding the three lists by their names, as the user chooses.
// Failures of the five kinds are logged under the command's place. The number of the list
// written to a file (1 valid, 2 bad, 3 duplicates), or 0 when nothing was written.
qint64 exportResultList(QWidget* window);

} // namespace ferrovane::exporting

namespace ferrovane::platform {
// QFileDialog.
template <>
exporting::SaveFileChooser& Seam<exporting::SaveFileChooser>::defaultInstance();
} // namespace ferrovane::platform
