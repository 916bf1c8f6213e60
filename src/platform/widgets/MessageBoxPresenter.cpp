#include "platform/widgets/MessageBoxPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

#include "platform/Beep.h"
#include "platform/widgets/WindowAttentionLayer.h"

namespace ferrovane::platform {

AlertAnswer MessageBoxPresenter::present(const AlertRequest& r)
{
    QMessageBox box;
    switch (r.icon) {
    case AlertIcon::Note:
        box.setIcon(QMessageBox::Information);
        break;
    case AlertIcon::Caution:
        box.setIcon(QMessageBox::Warning);
        break;
    case AlertIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case AlertIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case AlertIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Texts may come from pages, servers or settings: never interpret them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(r.title);
    box.setText(r.message);
    // The text format does not reach the explanation (Qt 6.4), which would render markup and open
    // its links: it goes in escaped instead.
    if (!r.explanation.isEmpty())
        box.setInformativeText(Qt::convertFromPlainText(r.explanation, Qt::WhiteSpaceNormal));
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* action = box.addButton(r.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = r.cancelVisible ? box.addButton(r.cancelCaption, QMessageBox::RejectRole) : nullptr;
    QPushButton* alternate = r.alternateVisible
                                 ? box.addButton(r.alternateCaption, QMessageBox::DestructiveRole)
                                 : nullptr;
    box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);
    if (r.beep)
        QApplication::beep();
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == action)
        return AlertAnswer::Action;
    if (alternate && clicked == alternate)
        return AlertAnswer::Alternate;
    return AlertAnswer::Cancel;
}

namespace {
class WidgetBeeper : public Beeper {
public:
    void beep() override { QApplication::beep(); }
};
} // namespace

void installWidgetServices()
{
    // Never destroyed, like the default layer: pending requests may be withdrawn at exit.
    static auto* attention = new WindowAttentionLayer;
    Seam<AttentionLayer>::set(attention);
    static MessageBoxPresenter presenter;
    Seam<AlertPresenter>::set(&presenter);
    static WidgetBeeper beeper;
    Seam<Beeper>::set(&beeper);
}

} // namespace ferrovane::platform
