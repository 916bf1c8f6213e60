// The start-URL box: an editable combo box that tells a choice made in its drop-down list from
// Return pressed on a text that happens to equal a row, which Qt reports the same way.
#pragma once

#include <QComboBox>

namespace ferrovane::crawlwindow {

class StartURLBox : public QComboBox {
    Q_OBJECT
public:
    explicit StartURLBox(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    // A row chosen in the drop-down list.
    void pickedFromList();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_popupOpened = false;
};

} // namespace ferrovane::crawlwindow
