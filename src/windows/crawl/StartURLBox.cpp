#include "windows/crawl/StartURLBox.h"

#include <QKeyEvent>

namespace ferrovane::crawlwindow {

StartURLBox::StartURLBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_popupOpened)
            return;
        m_popupOpened = false;
        emit pickedFromList();
    });
}

void StartURLBox::showPopup()
{
    // Opening the list takes the focus from the line edit, which reports a text equal to a row
    // as activated: that is no choice yet.
    m_popupOpened = false;
    QComboBox::showPopup();
    m_popupOpened = true;
}

void StartURLBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_popupOpened = false;
    QComboBox::keyPressEvent(event);
}

} // namespace ferrovane::crawlwindow
