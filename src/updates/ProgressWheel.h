// A small spinning wheel for work of unknown length; it turns while it is visible.
#pragma once

#include <QTimer>
#include <QWidget>

namespace ferrovane::updates {

class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace ferrovane::updates
