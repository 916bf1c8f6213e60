/*
 * Runs an export from the choice of list to the written file. exportResultList wraps exportSteps
 * in the failure guard; exportSteps shows the export dialog, reads the choices it left in the
 * application object, asks the SaveFileChooser for a path and passes the rows to
 * exportToFileOrAlert. The folder of a successful export is remembered and offered by
 * exportStartFolder next time.
 */
#include "windows/export/ListExport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "app/Main.h"
#include "base/Failure.h"
#include "platform/Folders.h"
#include "text/Catalogue.h"
#include "windows/results/CrawlWindowLink.h"
#include "windows/export/Dlg_Export.h"
#include "windows/export/core/ExportWriter.h"

namespace ferrovane::exporting {

namespace {

const QString kPlace = QStringLiteral("[Dlg_Dumper] List_Export (method)");

// The folder of the last file this run exported; kept in memory only.
QString g_lastExportFolder;

class FileDialogChooser : public SaveFileChooser {
public:
    QString choose(QWidget* parent, const QString& mimeTypeFilter, const QString& defaultName,
                   const QString& folder) override
    {
        QFileDialog dialog(parent);
        setUpSaveDialog(dialog, mimeTypeFilter, defaultName, folder);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        // value(0) yields an empty text for an empty list, which the caller treats like Cancel.
        return dialog.selectedFiles().value(0);
    }
};

// Accepts 1 to 3; the caller must deal with 0, the cancelled choice, beforehand, as any other
// number throws.
QString baseNameOf(qint64 list)
{
    switch (list) {
    case 1:
        return Multilingua::kResults();
    case 2:
        return Multilingua::kBadAddresses();
    case 3:
        return Multilingua::kDuplicates();
    default:
        throw OutOfBoundsException();
    }
}

qint64 exportSteps(QWidget* window)
{
    // The window may close while a dialog is up; then nothing is written.
    const QPointer<QWidget> guard(window);
    Main& app = App();

    // The class keyword is needed because the function Dlg_Export hides the class of the same
    // name.
    QPointer<class Dlg_Export> dialog = Dlg_Export();
    // Another window's export is waiting in the dialog: that export keeps it.
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return 0;
    }
    // Must be set before exec, because the dialog evaluates OK over this window when it is first
    // shown.
    dialog->ParentWindow = window;
    dialog->exec();
    if (!guard)
        return 0;

    // The outcome is read from the application object, not from exec's result: Cancel has set it
    // to 0, OK to the list number.
    const qint64 list = app.Prefs_ExportResults;
    if (list == 0)
        return 0;
    const QString baseName = baseNameOf(list);
    // Counted again here, since the list may have changed while the dialog was open.
    if (crawlwindow::resultRowCount(window, list) == 0)
        return 0;

    const QString path = saveFileChooser().choose(window, QStringLiteral("text/plain"),
                                                  baseName + QStringLiteral(".txt"), exportStartFolder());
    if (path.isEmpty() || !guard)
        return 0;
    if (!exportToFileOrAlert(path, crawlwindow::resultRows(window, list), ExportOptions::fromMain(app),
                             kPlace))
        return 0;
    // Reached after a successful write, so a failed export leaves the remembered folder alone. For
    // /data/out/list.txt it becomes /data/out.
    g_lastExportFolder = QFileInfo(path).absolutePath();
    return list;
}

} // namespace

QString exportStartFolder()
{
    // The remembered folder is empty until the first export and may have been removed since, so
    // each candidate is checked on disk before it is used.
    for (const QString& folder : {g_lastExportFolder, platform::folders().documents()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return platform::folders().home();
}

void setUpSaveDialog(QFileDialog& dialog, const QString& mimeTypeFilter, const QString& defaultName,
                     const QString& folder)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMimeTypeFilters({mimeTypeFilter});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The folder is set before the name, so that the bare default name is selected inside that
    // folder.
    dialog.setDirectory(folder);
    dialog.selectFile(defaultName);
}

qint64 exportResultList(QWidget* window)
{
    return guarded(kPlace, [&] { return exportSteps(window); });
}

} // namespace ferrovane::exporting

namespace ferrovane::platform {
template <>
exporting::SaveFileChooser& Seam<exporting::SaveFileChooser>::defaultInstance()
{
    static exporting::FileDialogChooser chooser;
    return chooser;
}
} // namespace ferrovane::platform
