// The web view of the information windows: a QTextBrowser fed by our HTTP client. Pages and
// their resources (pictures, style sheets) come over http and https only; a clicked link opens
// in the system browser. Nothing on a page runs.
#pragma once

#include <memory>

#include <QHash>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

namespace ferrovane::platform {
class HttpClient;
}

namespace ferrovane::updates {

class HtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlViewer(QWidget* parent);
    ~HtmlViewer() override;

    // Starts loading url and returns at once; a load in flight is dropped first.
    void load(const QUrl& url);
    // A load is under way.
    bool isLoading() const { return m_loading; }
    // The last load ended with a page shown.
    bool hasPage() const { return m_hasPage; }
    // How long a request may go without news before it fails (from the next request on).
    void setTimeoutSeconds(qint64 seconds) { m_timeoutSeconds = seconds; }
    // The address of the page asked for last.
    QUrl pageUrl() const { return m_pageUrl; }
    // Requests made so far for the page (redirects followed included).
    int pageRequests() const { return m_pageRequests; }

signals:
    // A successful page has arrived and is shown.
    void documentComplete(const QUrl& url);
    // The page could not be had: no connection, no answer in time, or a status other than 2xx.
    // The view shows why instead of the page.
    void loadFailed(const QUrl& url, const QString& reason);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void fetchPage(const QUrl& url, int redirectsLeft);
    void showPage(const QUrl& url, const QByteArray& contentType, const QByteArray& body);
    void showFailure(const QUrl& url, const QString& reason);
    void fetchResource(const QUrl& url);
    void onLinkClicked(const QUrl& link);

    std::unique_ptr<platform::HttpClient> m_page;
    QUrl m_pageUrl;
    QString m_html;
    int m_pageRequests = 0;
    qint64 m_timeoutSeconds = 60;
    bool m_loading = false;
    bool m_hasPage = false;
    QHash<QUrl, QByteArray> m_resources;
    QSet<QUrl> m_pending;
    std::vector<std::unique_ptr<platform::HttpClient>> m_resourceClients;
};

} // namespace ferrovane::updates
