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
    m_popupOpened = true;
    QComboBox::showPopup();
}

void StartURLBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_popupOpened = false;
    QComboBox::keyPressEvent(event);
}

} // namespace ferrovane::crawlwindow
