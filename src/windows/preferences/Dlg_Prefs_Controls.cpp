// The behaviour of the preferences window's other controls: the depth row, the bandwidth slider,
// the connection row, the proxy section and the user-agent box; and the download controls (the
// file-type selector button, the two file-size rules, file handling and the download folder).
#include "windows/preferences/Dlg_Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "app/Main.h"
#include "windows/preferences/PrefsPlatform.h"

namespace {

const QString kInfinity = QStringLiteral("\u221E");

// The width of a control's caption in the system font, as the forms measure it.
int captionWidth(const QString& caption)
{
    // The cast drops any fraction, so a width of 54.8 counts as 54; callers that need room beside
    // the text add their own pixels.
    return int(ferrovane::prefs::prefsPlatform().textWidth(caption, QStringLiteral("System"), 0, false));
}

void setLeft(QWidget* control, int left)
{
    control->move(left, control->y());
}

void setWidth(QWidget* control, int width)
{
    // A width below zero is kept at zero.
    control->resize(qMax(0, width), control->height());
}

// The slider at unlimitedValue and out of use while the depth is unlimited, else in use with its
// value shown.
void showDepthLimit(bool unlimited, QSlider* slider, QLabel* value, int unlimitedValue)
{
    if (unlimited) {
        slider->setEnabled(false);
        // The order matters: setValue can run Slider_Depth_ValueChanged, which writes a number
        // into the same label, so the infinity sign has to be written after it.
        slider->setValue(unlimitedValue);
        value->setText(kInfinity);
    } else {
        slider->setEnabled(true);
        // Enabling the slider emits no valueChanged, so the number has to be written here.
        value->setText(QString::number(slider->value()));
    }
}

} // namespace

const QStringList& Dlg_Prefs::userAgentPresets()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QStringList presets = {
        QStringLiteral("Mozilla/3.0 (Macintosh; I; PPC)"),
        QStringLiteral("Mozilla/4.5 (Macintosh; I; PPC)"),
        QStringLiteral("iCab/2.5.3 (Macintosh; I; PPC)"),
        QStringLiteral("Lynx/2.8 (Macintosh; I; PPC)"),
        QString(),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 5.5; Windows 95)"),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 5.5; Windows 98)"),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)"),
        QStringLiteral("Opera/5.12 (Windows 98; U)"),
        QString(),
        QStringLiteral("Wget/1.7"),
        QStringLiteral("eCatch/3.0"),
        QStringLiteral("Gulliver/1.3"),
        QStringLiteral("Mozilla/3.0"),
        QStringLiteral("Mozilla/4.0"),
        QString(),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 5.0; Linux) Opera 5.0 [en]"),
        QStringLiteral("Mozilla/4.72 [en] (X11; U; Linux 2.2.18 i686)"),
        QStringLiteral("Mozilla (X11; I; Linux 2.0.32 i586)"),
        QStringLiteral("Opera/5.0 (Linux 2.2.15-4mdk i586; U) [en]"),
    };
    return presets;
}

// Lays the row out from left to right, each step reading the position the step before has set.
// With the box at 36 and a caption 40 wide, the box becomes 62 wide, the slider starts at 108 and,
// with the value label at 416, gets a width of 300.
void Dlg_Prefs::CK_DephLevel_Opening()
{
    QCheckBox* box = CK_DephLevel();
    QSlider* slider = Slider_Depth();
    setWidth(box, captionWidth(box->text()) + 22);
    setLeft(slider, box->x() + box->width() + 10);
    setWidth(slider, ST_DephValue()->x() - slider->x() - 8);
    showDepthLimit(box->isChecked(), slider, ST_DephValue(), 1);
}

void Dlg_Prefs::ST_DephValue_Opening()
{
    ST_DephValue()->setText(kInfinity);
}

void Dlg_Prefs::CK_DephLevel_ValueChanged()
{
    showDepthLimit(CK_DephLevel()->isChecked(), Slider_Depth(), ST_DephValue(), 0);
}

void Dlg_Prefs::Slider_Depth_ValueChanged()
{
    ST_DephValue()->setText(QString::number(Slider_Depth()->value()));
}

void Dlg_Prefs::Slider_Bandwidth_ValueChanged()
{
    // To the nearest multiple of ten, a half rounding up.
    QSlider* slider = Slider_Bandwidth();
    // Changing the value runs this handler again, but a rounded value rounds to itself, so the
    // second call sets nothing new and the chain ends. 47 gives 50, 45 gives 50 and 44 gives 40.
    slider->setValue((slider->value() + 5) / 10 * 10);
}

void Dlg_Prefs::StaticText11_Opening()
{
    QLabel* label = StaticText11();
    setWidth(label, captionWidth(label->text()) + 5);
    // The popup only moves; its width stays as designed.
    setLeft(Popup_Connections(), label->x() + label->width() + 5);
}

void Dlg_Prefs::CK_UseProxy_Opening()
{
    // The labels are greyed together with their fields. The texts stay as they are, so switching
    // the proxy off and on again loses no entry.
    const bool on = CK_UseProxy()->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{ED_ProxyUrl(), ED_ProxyPort(), ED_ProxyUserID(), ED_ProxyPassword(),
                                         ST_ProxyPort(), ST_ProxyUserID(), ST_ProxyPassword()})
        control->setEnabled(on);
}

void Dlg_Prefs::CK_UseProxy_ValueChanged()
{
    // The toggled signal comes after the state has changed, so the opening code already reads the
    // new tick.
    CK_UseProxy_Opening();
}

void Dlg_Prefs::ED_ProxyUrl_TextChanged()
{
    App().RemoveBOM(ED_ProxyUrl());
}

void Dlg_Prefs::ED_UserAgent_Opening()
{
    ED_UserAgent()->addItems(userAgentPresets());
}

void Dlg_Prefs::ED_UserAgent_SelectionChanged(int)
{
    QComboBox* agent = ED_UserAgent();
    // Choosing a list entry without text puts the first preset in its place. An index of -1 means
    // that no entry is current, and then an empty box is left empty.
    if (agent->currentText().isEmpty() && agent->currentIndex() != -1)
        agent->setEditText(agent->itemText(0));
}

bool Dlg_Prefs::ED_UserAgent_MouseDown(qint64, qint64)
{
    ED_UserAgent()->setFocus(Qt::MouseFocusReason);
    return false;
}

void Dlg_Prefs::BevelButton1_Opening() {}

void Dlg_Prefs::BevelButton1_Pressed() {}

bool Dlg_Prefs::BevelButton1_MouseDown(qint64, qint64)
{
    // The menu belongs to the mouse press; BevelButton1_Pressed, which the click runs, is empty,
    // so one click does not open it twice.
    Interface_CM_Selector();
    return false;
}

void Dlg_Prefs::StaticText13_Opening() {}

void Dlg_Prefs::PB_DownloadFolder_Pressed()
{
    const QString folder = ferrovane::prefs::prefsPlatform().chooseFolder(this);
    // An empty result leaves the path already shown in place.
    if (!folder.isEmpty())
        ED_DownloadFolderPath()->setText(folder);
}

// The comparison popup fills the space between the caption and the number field, ending 4 pixels
// before it. With the box at 1060, a caption 60 wide and the field at 1350, the popup starts at
// 1152 and is 194 wide.
void Dlg_Prefs::CK_Size1_Opening()
{
    QCheckBox* box = CK_Size1();
    setWidth(box, captionWidth(box->text()) + 22);
    setLeft(Popup_Size1(), box->x() + box->width() + 10);
    setWidth(Popup_Size1(), ED_Size1()->x() - Popup_Size1()->x() - 4);
}

void Dlg_Prefs::CK_Size2_Opening()
{
    QCheckBox* box = CK_Size2();
    setWidth(box, captionWidth(box->text()) + 22);
    setLeft(Popup_Size2(), box->x() + box->width() + 10);
    setWidth(Popup_Size2(), ED_Size2()->x() - Popup_Size2()->x() - 4);
}

void Dlg_Prefs::StaticText18_Opening()
{
    QLabel* label = StaticText18();
    setWidth(label, captionWidth(label->text()));
    QComboBox* handling = Popup_FileHandling();
    setLeft(handling, label->x() + label->width() + 5);
    setWidth(handling, content()->width() - handling->x() - 20);
}

void Dlg_Prefs::CK_Size1_ValueChanged()
{
    const bool first = CK_Size1()->isChecked();
    Popup_Size1()->setEnabled(first);
    ED_Size1()->setEnabled(first);
    Popup_SizeUnit1()->setEnabled(first);
    CK_Size2()->setEnabled(first);
    // The second rule counts only under the first. Unticking CK_Size1 greys the second row but
    // keeps its tick, so ticking CK_Size1 again brings that row back as it was.
    const bool second = first && CK_Size2()->isChecked();
    Popup_Size2()->setEnabled(second);
    ED_Size2()->setEnabled(second);
    Popup_SizeUnit2()->setEnabled(second);
}

void Dlg_Prefs::CK_Size2_ValueChanged()
{
    // Looks at its own tick alone, because the user can click this box only while CK_Size1 is on.
    // Code that sets both ticks needs CK_Size1_ValueChanged to run last.
    const bool second = CK_Size2()->isChecked();
    Popup_Size2()->setEnabled(second);
    ED_Size2()->setEnabled(second);
    Popup_SizeUnit2()->setEnabled(second);
}

void Dlg_Prefs::CK_RebuildHierarchy_ValueChanged() {}
