// The common design of the what's-new and licence-agreement windows: a web view over a strip
// with the application icon, the product name, the version line, a progress wheel and a Close
// button. The page is requested when the window is first shown; coming back to the window keeps
// the page and its scroll position, and asks again only when no page could be shown.
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

namespace ferrovane {
class Canvas;
}

namespace ferrovane::updates {

class HtmlViewer;
class ProgressWheel;

class cWebInfoWindow : public QDialog {
    Q_OBJECT
public:
    HtmlViewer* HTML_Viewer() const { return m_viewer; }
    QPushButton* PB_Close() const { return m_close; }
    ProgressWheel* Progress_Wheel() const { return m_wheel; }
    Canvas* Canvas1() const { return m_icon; }
    QLabel* StaticText7() const { return m_name; }
    QLabel* StaticText4() const { return m_version; }

    // The address of the window's page.
    virtual QUrl pageAddress() const = 0;

    // Loads the page unless it is shown or on its way.
    void Event_Activated();

protected:
    // Builds the window and its controls; titled title, not shown.
    explicit cWebInfoWindow(const QString& title);

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout(const QString& title);
    void CreateControls();
    void placeControls();
    void HTML_Viewer_DocumentComplete(const QUrl& url);
    void PB_Close_Pressed();
    void StaticText4_Opening();

    HtmlViewer* m_viewer = nullptr;
    QPushButton* m_close = nullptr;
    ProgressWheel* m_wheel = nullptr;
    Canvas* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_version = nullptr;
};

} // namespace ferrovane::updates
