// The crawl window's export command: the export dialog, then a save dialog, then the file.
#pragma once

#include <QString>

#include "platform/Seam.h"

class Dlg_Dumper;
class QWidget;

namespace ferrovane::exporting {

// The platform's save dialog.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // The chosen file's path, or an empty text when the user cancelled.
    virtual QString choose(QWidget* parent, const QString& mimeTypeFilter, const QString& defaultName) = 0;
};

inline SaveFileChooser& saveFileChooser() { return platform::Seam<SaveFileChooser>::get(); }

// Answers with a fixed path, recording what it was asked; an empty path acts as Cancel.
class ScriptedSaveFileChooser : public SaveFileChooser {
public:
    QString choose(QWidget*, const QString& mimeTypeFilter, const QString& defaultName) override
    {
        ++calls;
        askedFilter = mimeTypeFilter;
        askedName = defaultName;
        return answer;
    }
    QString answer;
    int calls = 0;
    QString askedFilter;
    QString askedName;
};

// Dlg_Dumper::List_Export: sets Main.ParentWindow to window and exports one of its result lists
// as the user chooses. Failures of the five kinds are logged under the command's place.
void List_Export(Dlg_Dumper* window);

// The same for any window that holds the three result lists by their names.
void exportResultList(QWidget* window);

} // namespace ferrovane::exporting

namespace ferrovane::platform {
// QFileDialog.
template <>
exporting::SaveFileChooser& Seam<exporting::SaveFileChooser>::defaultInstance();
} // namespace ferrovane::platform
