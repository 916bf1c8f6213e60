/*
 * Fetches a page, decodes it, shows it and fills in its pictures and style sheets as they arrive.
 * load clears what was kept for the previous page and calls fetchPage, which repeats itself for
 * redirects and ends in showPage or showFailure. Rendering the HTML calls loadResource, which
 * answers at once from m_resources, or with empty data while fetchResource asks for the item. An
 * item that arrives is stored and m_html is set again, so the next rendering finds it.
 */
#include "updates/HtmlViewer.h"

#include <QScrollBar>
#include <QStringDecoder>
#include <QTimer>

#include "platform/Browser.h"
#include "platform/HttpClient.h"
#include "text/Catalogue.h"
#include "text/DesktopOpening.h"
#include "base/TextUtils.h"
#include "updates/ServiceTrust.h"

namespace ferrovane::updates {

namespace {

// With 5, a page may take six requests in all: the first and five redirects. A sixth redirect is
// reported as a failure with its HTTP status.
constexpr int kMostRedirects = 5;
// Enough for any page of the maker's; a page that asks for more gets no more.
constexpr int kMostResources = 64;
// Room between the page and the view's frame.
constexpr qreal kPageMargin = 12;

// Page and resource requests both get their client here, so the same extra certificate authorities
// apply to both.
std::unique_ptr<platform::HttpClient> newClient()
{
    auto client = std::make_unique<platform::HttpClient>();
    client->setExtraCaCertificates(serviceTrust().extraAuthorities());
    return client;
}

// The charset of the Content-Type header comes first, then what the HTML itself declares, then
// UTF-8. A charset name Qt does not know falls through to the next source instead of failing.
QString decodePage(const QByteArray& contentType, const QByteArray& body)
{
    // The search runs on a lower-case copy, but the name is cut from the original; lower-casing
    // bytes keeps their positions. For example, text/html; charset="utf-8"; x gives "utf-8" with
    // its quotes after the cut at the semicolon, then utf-8.
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = contentType.mid(at + 8);
        const qsizetype end = name.indexOf(';');
        name = name.left(end < 0 ? name.size() : end).trimmed();
        if (name.startsWith('"'))
            name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

} // namespace

HtmlViewer::HtmlViewer(QWidget* parent)
    : QTextBrowser(parent)
{
    // With both kinds of opening off, a click only emits anchorClicked, and onLinkClicked decides
    // where it leads. Otherwise the browser would try to navigate by itself.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlViewer::onLinkClicked);
}

// Defined here because the header only declares HttpClient, and the unique_ptr members need the
// complete type to delete it.
HtmlViewer::~HtmlViewer() = default;

// m_resources, m_pending and m_resourceClients are emptied together: an address left in m_pending
// without its client would never be asked for again.
void HtmlViewer::load(const QUrl& url)
{
    m_pageUrl = url;
    m_pageRequests = 0;
    m_loading = true;
    m_hasPage = false;
    m_resources.clear();
    m_pending.clear();
    m_resourceClients.clear();
    fetchPage(url, kMostRedirects);
}

// Each hop gets a new client, and assigning it destroys the previous one. That happens before the
// address is checked, so a refused address also ends the request before it, but is not counted in
// m_pageRequests.
void HtmlViewer::fetchPage(const QUrl& url, int redirectsLeft)
{
    m_page = newClient();
    if (!platform::isWebAddress(url)) {
        // Not from inside the caller's own call: it may not be listening yet.
        QTimer::singleShot(0, this, [this, url] { showFailure(url, QStringLiteral("not a web address")); });
        return;
    }
    ++m_pageRequests;
    platform::HttpClient* client = m_page.get();
    connect(client, &platform::HttpClient::contentReceived, this,
            [this, client, url, redirectsLeft](const QString&, qint64 status, const QByteArray& body) {
                // Location may be relative, so it is resolved against the address just asked. An
                // empty one resolves to url itself; the test target != url then stops a request
                // loop, and the redirect is reported as an error status.
                const QUrl target = url.resolved(
                    QUrl(QString::fromUtf8(client->ResponseHeader("Location").trimmed())));
                if (status >= 300 && status <= 399 && redirectsLeft > 0 && target != url
                    && platform::isWebAddress(target)) {
                    // Not from inside the client's own event: it is replaced here.
                    QTimer::singleShot(
                        0, this, [this, target, redirectsLeft] { fetchPage(target, redirectsLeft - 1); });
                    return;
                }
                // An error page is not the page asked for: the view says what went wrong.
                if (status < 200 || status > 299) {
                    // Gives "HTTP 404 Not Found", or "HTTP 404" when the server sent no phrase.
                    // The phrase is inserted last, so a percent sign in it is not taken for a
                    // placeholder.
                    const QString phrase = QString::fromUtf8(client->ReasonPhrase()).simplified();
                    showFailure(url, QStringLiteral("HTTP %1%2")
                                         .arg(status)
                                         .arg(phrase.isEmpty() ? QString() : u' ' + phrase));
                    return;
                }
                showPage(url, client->ResponseHeader("Content-Type"), body);
            });
    connect(client, &platform::HttpClient::errorOccurred, this,
            [this, url](const platform::HttpError& error) {
                // Qt calls a request ended by its time-out "cancelled".
                showFailure(url, error.ErrorNumber == platform::HttpErrorNumber::TimedOut
                                     ? QStringLiteral("no answer within %1 seconds").arg(m_timeoutSeconds)
                                     : error.Message);
            });
    client->Send(QStringLiteral("GET"), url.toString(QUrl::FullyEncoded), m_timeoutSeconds);
}

// m_html is stored before the text is set, because later redraws start from it. The flags change
// before the signal, so a slot that asks isLoading or hasPage sees the finished state.
void HtmlViewer::showPage(const QUrl& url, const QByteArray& contentType, const QByteArray& body)
{
    m_html = decodePage(contentType, body);
    document()->setBaseUrl(url);
    if (contentType.toLower().startsWith("text/plain"))
        setPlainText(m_html);
    else
        setHtml(m_html);
    document()->setDocumentMargin(kPageMargin);
    m_loading = false;
    m_hasPage = true;
    emit documentComplete(url);
}

void HtmlViewer::showFailure(const QUrl& url, const QString& reason)
{
    m_html.clear();
    document()->setBaseUrl(QUrl());
    setPlainText(text::replaceFirst(GenericErrors::kError_PageNotLoaded(), u"%1", reason));
    document()->setDocumentMargin(kPageMargin);
    m_loading = false;
    m_hasPage = false;
    emit loadFailed(url, reason);
}

// Never a null answer: the document would then read the name as a local file itself.
QVariant HtmlViewer::loadResource(int type, const QUrl& name)
{
    // Names are resolved first, so a relative and a full spelling of the same address share one
    // entry in m_resources and m_pending.
    const QUrl url = m_pageUrl.resolved(name);
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return QByteArray();
    if (const auto it = m_resources.constFind(url); it != m_resources.constEnd())
        return *it;
    if (platform::isWebAddress(url))
        fetchResource(url);
    return QByteArray();
}

// Resources arrive after the page: each one shown redraws the page from the text kept.
void HtmlViewer::fetchResource(const QUrl& url)
{
    // Addresses stay in m_pending after their answer, so the limit counts distinct addresses per
    // load, not requests in flight. It also keeps a failed picture from being asked for again at
    // each redraw.
    if (m_pending.contains(url) || m_pending.size() >= kMostResources)
        return;
    m_pending.insert(url);
    m_resourceClients.push_back(newClient());
    platform::HttpClient* client = m_resourceClients.back().get();
    connect(client, &platform::HttpClient::contentReceived, this,
            [this, url](const QString&, qint64 status, const QByteArray& body) {
                // Redirects are not followed for resources: any status outside 200 to 299 leaves
                // the item empty.
                if (status < 200 || status > 299)
                    return;
                m_resources.insert(url, body);
                // The redraw waits for the event loop, so the document is not rebuilt inside the
                // client's own event. Setting the HTML again would lose the reader's place, hence
                // the saved scroll position.
                QTimer::singleShot(0, this, [this] {
                    const int scrolled = verticalScrollBar()->value();
                    setHtml(m_html);
                    document()->setDocumentMargin(kPageMargin);
                    verticalScrollBar()->setValue(scrolled);
                });
            });
    client->Send(QStringLiteral("GET"), url.toString(QUrl::FullyEncoded), m_timeoutSeconds);
}

void HtmlViewer::onLinkClicked(const QUrl& link)
{
    // A link that differs from the page only by its fragment, such as page.html#part clicked on
    // page.html, scrolls within the view. Without the comparison, only links written as a bare
    // fragment would stay here.
    const QUrl url = m_pageUrl.resolved(link);
    if (link.toString().startsWith(u'#')
        || (url.adjusted(QUrl::RemoveFragment) == m_pageUrl.adjusted(QUrl::RemoveFragment)
            && url.hasFragment())) {
        scrollToAnchor(url.fragment());
        return;
    }
    text::openWebAddress(url);
}

} // namespace ferrovane::updates
