/*
 * Joins a button with the widgets beside it. labelChoice names them and puts one event filter on
 * the label and one on the picture, if there is one. The filter turns a finished left click into a
 * click of the button, so the button's own signals fire.
 */
#include "platform/widgets/ChoiceLabel.h"

#include "platform/widgets/AccessibleText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace ferrovane {

namespace {

// Presses its button on a left click released inside the watched widget, as a click on the
// button itself would.
class ClickSelects : public QObject {
public:
    ClickSelects(QAbstractButton* button, QObject* parent)
        : QObject(parent)
        , m_button(button)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !m_button || !m_button->isEnabled())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (mouse->button() != Qt::LeftButton || !widget
            || !widget->rect().contains(mouse->position().toPoint()))
            return false;
        // click() does not move the focus, while a real mouse click would.
        m_button->setFocus(Qt::MouseFocusReason);
        m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace

void labelChoice(QAbstractButton* button, QLabel* label, QWidget* picture)
{
    label->setBuddy(button);
    nameControl(button, label->text());
    if (picture)
        nameControl(picture, label->text());
    for (QWidget* w : {static_cast<QWidget*>(label), picture}) {
        if (!w)
            continue;
        // Parented to the widget it watches, so the filter goes with it; the button may go
        // earlier, which m_button notices by turning null.
        w->installEventFilter(new ClickSelects(button, w));
    }
}

} // namespace ferrovane
