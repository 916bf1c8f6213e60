// The one progress window: a status line, a bar and a Cancel button that waits out of sight
// until an owner shows it. Owners drive it and poll isCancelled; it has no logic of its own.
#pragma once

#include <QProgressBar>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ferrovane::updates {

// The progress window's bar: a 64-bit maximum and a fractional value, kept exactly as set (a
// value beyond the maximum included); the widget shows them within its range, and a maximum
// of 0 as a busy bar.
class cProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit cProgressBar(QWidget* parent);
    qint64 barMaximum() const { return m_maximum; }
    void setBarMaximum(qint64 maximum);
    double barValue() const { return m_value; }
    void setBarValue(double value);

private:
    void showState();
    qint64 m_maximum = 0;
    double m_value = 0;
};

} // namespace ferrovane::updates

class Dlg_Progress : public QWidget {
    Q_OBJECT
public:
    Dlg_Progress();

    // Set by the Cancel button (or Escape); nothing clears it.
    bool isCancelled = false;

    ferrovane::updates::cProgressBar* ProgressBar1() const { return m_bar; }
    QLabel* ST_Status() const { return m_status; }
    QPushButton* PB_Cancel() const { return m_cancel; }

    // Shows text and advances the bar by one.
    void UpdateStatus(const QString& text);
    // Shows text and sets the bar to current as a percentage of total; a total of 0 or less
    // leaves the bar as it is. The maximum is not touched.
    void UpdateStatus(const QString& text, qint64 total, qint64 current);
    // Moves the Cancel button in beside the bar, or hides it and gives its room to the bar.
    void ShowCancelButton(bool show);

    // The open progress window, or null; unlike the accessor it never opens one.
    static Dlg_Progress* openWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PB_Cancel_Pressed();
    void Event_Opening();

    ferrovane::updates::cProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The open progress window; opens a new one in its design state when none is open. (It hides
// the class name: elsewhere the class is written "class Dlg_Progress".)
Dlg_Progress& Dlg_Progress();
