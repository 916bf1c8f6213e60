// The progress window shown while start-up migrates older files: 400 by 64, titled "Progress",
// a status label and a bar, no close button.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/ProgressIndicator.h"

class QLabel;
class QProgressBar;

namespace ferrovane::platform {

class ProgressWindow : public ProgressIndicator {
public:
    void show(const QString& text, int value, int maximum) override;
    void setValue(int value) override;
    void close() override;
    // The open window, or null.
    QWidget* window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_status;
    QPointer<QProgressBar> m_bar;
};

} // namespace ferrovane::platform
