#include "windows/crawl/CrawlNeighbours.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>

#include "app/Main.h"
#include "text/Catalogue.h"
#include "windows/lists/Dlg_Lists.h"
#include "windows/preferences/Dlg_Prefs.h"

namespace ferrovane::crawlwindow {

void RecordingNeighbours::showAuthSettings(QWidget*, std::function<void()> finished)
{
    calls << QStringLiteral("AuthSettings");
    if (!sheetAnswers.isEmpty()) {
        const Credentials c = sheetAnswers.takeFirst();
        App().Prefs_UserID = c.userID;
        App().Prefs_Password = c.password;
    }
    if (finished)
        finished();
}

namespace {

// The preferences and the URL-lists windows, each its single instance. Until the
// authentication sheet is built, this one takes a user name and a masked password, stored in
// Main on OK.
class DefaultNeighbours : public Neighbours {
public:
    void showPreferences() override { Dlg_Prefs::instance()->showPrefs(); }
    void showURLLists() override
    {
        class Dlg_Lists* window = Dlg_Lists();
        window->show();
        window->raise();
        window->activateWindow();
    }
    void showAuthSettings(QWidget* parent, std::function<void()> finished) override
    {
        auto* sheet = new QDialog(parent);
        sheet->setObjectName(QStringLiteral("Dlg_AuthSettings"));
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        auto* form = new QFormLayout(sheet);
        auto* user = new QLineEdit(App().Prefs_UserID, sheet);
        auto* password = new QLineEdit(App().Prefs_Password, sheet);
        password->setEchoMode(QLineEdit::Password);
        form->addRow(Multilingua::kUserAccountID(), user);
        form->addRow(GenericStrings::kPasswordLabel(), password);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
        buttons->button(QDialogButtonBox::Ok)->setText(kStandardButtons::kOkBtn());
        buttons->button(QDialogButtonBox::Cancel)->setText(kStandardButtons::kCancelBtn());
        form->addRow(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, [sheet, user, password] {
            App().Prefs_UserID = user->text();
            App().Prefs_Password = password->text();
            sheet->accept();
        });
        QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
        QObject::connect(sheet, &QDialog::finished, sheet, [finished] {
            if (finished)
                finished();
        });
        sheet->open();
    }
};

} // namespace

} // namespace ferrovane::crawlwindow

namespace ferrovane::platform {
template <>
crawlwindow::Neighbours& Seam<crawlwindow::Neighbours>::defaultInstance()
{
    static crawlwindow::DefaultNeighbours neighbours;
    return neighbours;
}
} // namespace ferrovane::platform
