/*
 * Asks for a destination path in two ways behind one interface: a Qt file dialog, which is the
 * seam's default, and a script that records the request and answers without a window. An empty
 * string means cancelled in both.
 */
#include "platform/widgets/SaveDialog.h"

#include <QDir>
#include <QFileDialog>

namespace ferrovane::updates {

QString ScriptedSaveDialog::chooseFile(const QString& folder, const QString& suggestedName,
                                       const QString& title, const QString& prompt)
{
    // Recorded before the answer is looked up, so cancelled requests are listed too.
    asked.append({folder, suggestedName, title, prompt});
    if (answers.isEmpty())
        return {};
    const QString answer = answers.takeFirst();
    // An empty answer must leave here, or filePath would turn a cancel into the folder's path.
    // "a.zip" asked in "/tmp" gives "/tmp/a.zip".
    if (answer.isEmpty() || QDir::isAbsolutePath(answer))
        return answer;
    return QDir(folder).filePath(answer);
}

namespace {
class FileDialogSaveDialog : public SaveDialog {
public:
    QString chooseFile(const QString& folder, const QString& suggestedName, const QString& title,
                       const QString& prompt) override
    {
        QFileDialog dialog(nullptr, title, folder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::FileName, prompt);
        dialog.selectFile(suggestedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};
} // namespace

} // namespace ferrovane::updates

namespace ferrovane::platform {

template <>
updates::SaveDialog& Seam<updates::SaveDialog>::defaultInstance()
{
    static updates::FileDialogSaveDialog dialog;
    return dialog;
}

} // namespace ferrovane::platform
