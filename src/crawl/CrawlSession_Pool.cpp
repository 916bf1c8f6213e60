// The session's connection pool: building it at a start or resume with the settings snapshot,
// the connection starter's view of it, the wake-up of idle connections when queue rows become
// free, another connection started while a row waits out its retry pause, and dropping
// connections.
#include "crawl/CrawlSession.h"

#include <algorithm>
#include <limits>

#include <QElapsedTimer>
#include <QTimer>

#include "analysis/UrlParsing.h"
#include "base/Failure.h"
#include "base/LogFiles.h"
#include "crawl/AddressRegister.h"
#include "crawl/CrawlCatalogue.h"
#include "crawl/QueueModel.h"
#include "crawl/StartText.h"
#include "engine/HTTP_InterfaceHandler.h"
#include "engine/HTTP_Socket.h"
#include "text/moToolbox.h"

using ferrovane::CrawlState;
using ferrovane::StarterSlot;
using Phase = ferrovane::engine::ConnectionState::Phase;

namespace ferrovane::crawlcontrol {

qint64 ticksNow()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed() * 60 / 1000;
}

int rowIndex(qint64 value)
{
    if (value < 0 || value > std::numeric_limits<int>::max())
        throw OutOfBoundsException();
    return int(value);
}

} // namespace ferrovane::crawlcontrol

// --- The session ------------------------------------------------------------------------------

CrawlSession::CrawlSession(QObject* parent)
    : QObject(parent)
    , gAddressBase(std::make_unique<ferrovane::AddressRegister>())
    , gEmailBase(std::make_unique<ferrovane::AddressRegister>())
    , m_InterfaceHandler(std::make_shared<HTTP_InterfaceHandler>())
    , m_queue(new ferrovane::QueueModel(ferrovane::queueTextsFromCatalogue(), this))
{
    connect(m_queue, &ferrovane::QueueModel::rowsFreed, this, [this] { Pool_RequestWake(); });
}

CrawlSession::~CrawlSession()
{
    // Nothing that outlives the session may call back into it.
    *m_InterfaceHandler = HTTP_InterfaceHandler();
    for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
        HTTPSocket.at(i).reset();
    m_pagesInHand.clear();
    HTTPTimer.reset();
    if (m_holdsLogs)
        ferrovane::LogFiles::instance().release();
}

void CrawlSession::setCrawlState(CrawlState state)
{
    switch (state) {
    case CrawlState::Idle:
    case CrawlState::Cancelling:
        Status_isPaused = false;
        break;
    case CrawlState::Paused:
        Status_isPaused = true;
        break;
    case CrawlState::Running:
        break;
    }
    // Whoever follows the state sees the figures of the moment it changed.
    flushProgress();
    m_progressShownInFrame = false;
    m_state = state;
    // The logs stay open from the start to the end of a crawl.
    if (const bool crawling = state != CrawlState::Idle; crawling != m_holdsLogs) {
        m_holdsLogs = crawling;
        if (crawling)
            ferrovane::LogFiles::instance().hold();
        else
            ferrovane::LogFiles::instance().release();
    }
    emit stateChanged(state);
}

void CrawlSession::stopForClosing()
{
    if (crawlState() == CrawlState::Idle)
        return;
    Status_isCancelled = true;
    if (HTTPTimer)
        HTTPTimer->setMode(HTTP_Timer::ModeOff);
    m_pagesInHand.clear();
    for (int i = 0; i <= HTTPSocket.upperBound(); ++i) {
        const std::shared_ptr<HTTP_Socket> connection = HTTPSocket.at(i);
        if (!connection)
            continue;
        HTTPSocket.at(i).reset();
        connection->Abandon();
    }
    *m_InterfaceHandler = HTTP_InterfaceHandler();
    moToolbox::Application_SetAppNapStatus(true, gProcess_Activity, gProcess_Info);
}

// --- The starter's view of the window ---------------------------------------------------------

qint64 CrawlSession::starterHighestConnection() const
{
    return Prefs_Connections;
}

qint64 CrawlSession::starterQueueRows() const
{
    return m_queue->count();
}

bool CrawlSession::starterIsPaused() const
{
    return Status_isPaused;
}

void CrawlSession::starterClearPaused()
{
    Status_isPaused = false;
}

StarterSlot CrawlSession::starterSlot(qint64 connection) const
{
    if (connection < 0 || connection > HTTPSocket.upperBound())
        return StarterSlot::Empty;
    const std::shared_ptr<HTTP_Socket>& socket = HTTPSocket.at(int(connection));
    if (!socket)
        return StarterSlot::Empty;
    return socket->State().isStarted() ? StarterSlot::Started : StarterSlot::Stopped;
}

void CrawlSession::starterStart(qint64 connection)
{
    // The connection may be dropped by what its start raises; the copy keeps it alive meanwhile.
    const std::shared_ptr<HTTP_Socket> socket = HTTPSocket.at(int(connection));
    if (!socket)
        return;
    socket->Start();
}

QPixmap CrawlSession::picture(const QString& name) const
{
    return m_pictureSource ? m_pictureSource(name) : QPixmap();
}

namespace {

// The icon follows the last path segment's extension (the whole segment when it has no dot).
QStringView iconExtension(const QString& url)
{
    QStringView path(url);
    if (const qsizetype cut = path.indexOf(u'?'); cut >= 0)
        path.truncate(cut);
    if (const qsizetype cut = path.indexOf(u'#'); cut >= 0)
        path.truncate(cut);
    const QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    return name.isEmpty() ? QStringView(u"/") : name.sliced(name.lastIndexOf(u'.') + 1);
}

QString iconKey(const QString& mimeType, const QString& url, qint64 mode)
{
    // One text, lowered in place.
    const QStringView extension = iconExtension(url);
    QString key;
    key.reserve(mimeType.size() + extension.size() + 24);
    key.append(mimeType).append(u'\n').append(QString::number(mode)).append(u'\n').append(extension);
    return std::move(key).toLower();
}

} // namespace

bool CrawlSession::IconMemo::holds(const QString& type, const QString& url, qint64 kind) const
{
    return kind == mode && type == mimeType && iconExtension(url) == extension;
}

void CrawlSession::IconMemo::keep(const QString& type, const QString& url, qint64 kind)
{
    mimeType = type;
    extension = iconExtension(url).toString();
    mode = kind;
}

QPixmap CrawlSession::documentPicture(const QString& mimeType, const QString& url)
{
    // Asked twice for every page, nearly always for the kind of file the last one was.
    if (m_lastDocument.holds(mimeType, url, 0))
        return m_lastDocumentPicture;
    const QString key = iconKey(mimeType, url, 0);
    QPixmap picture;
    if (const auto hit = m_documentPictures.constFind(key); hit != m_documentPictures.cend()) {
        picture = *hit;
    } else {
        picture = fileIcon(mimeType, url, 0, 0, 16).pixmap(16, 16);
        m_documentPictures.insert(key, picture);
    }
    m_lastDocument.keep(mimeType, url, 0);
    m_lastDocumentPicture = picture;
    return picture;
}

QIcon CrawlSession::fileIcon(const QString& mimeType, const QString& url, qint64 mode, qint64 size1,
                             qint64 size2)
{
    if (m_lastIcon.holds(mimeType, url, mode))
        return m_lastIconShown;
    const QString key = iconKey(mimeType, url, mode);
    QIcon icon;
    if (const auto hit = m_icons.constFind(key); hit != m_icons.cend()) {
        icon = *hit;
    } else {
        icon = m_iconSource ? m_iconSource(mimeType, url, mode, size1, size2) : QIcon();
        m_icons.insert(key, icon);
    }
    m_lastIcon.keep(mimeType, url, mode);
    m_lastIconShown = icon;
    return icon;
}

void CrawlSession::forgetIcons()
{
    m_icons.clear();
    m_documentPictures.clear();
    m_lastIcon = {};
    m_lastIconShown = QIcon();
    m_lastDocument = {};
    m_lastDocumentPicture = QPixmap();
}

// --- The pool start ---------------------------------------------------------------------------

void CrawlSession::ConnectToHost()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "ConnectToHost"), [this] {
        bindInterfaceHandler();
        const int last = int(std::max<qint64>(Prefs_Connections, 0));
        HTTPSocket.redim(last);
        for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
            HTTPSocket.at(i).reset();

        for (int i = 0; i <= std::max<qint64>(Prefs_Connections, 0); ++i) {
            // A connection whose page is still analysed since the pause goes on from that page.
            const auto inHand = std::find_if(
                m_pagesInHand.begin(), m_pagesInHand.end(),
                [i](const std::shared_ptr<HTTP_Socket>& s) { return s->id == i; });
            if (Status_isPaused && inHand != m_pagesInHand.end() && !(*inHand)->State().is(Phase::Closed)) {
                (*inHand)->ResumeWithPage();
                HTTPSocket.at(i) = *inHand;
                m_pagesInHand.erase(inHand);
                continue;
            }
            const std::shared_ptr<HTTP_Socket> socket = HTTP_Socket::create(Status_StartURL, i,
                                                                            m_InterfaceHandler);
            HTTPSocket.at(i) = socket;
            // The whole snapshot: the settings a crawl runs with are the session's.
            socket->settings() = settings();
            socket->Init();
        }

        if (!Status_isPaused) {
            // Only web addresses are queued; a start without one has nothing to fetch. The start
            // row is a known link like any found on a page, so a link back to it is not fetched again.
            if (ferrovane::isWebStartAddress(Status_StartURL)) {
                ferrovane::notNil(gAddressBase)
                    ->isDuplicate(ferrovane::analysis::knownLinkKey(Status_StartURL));
                m_queue->appendPoolStartRow(Status_StartURL, HTTPSocket.at(0)->CurrentReferer,
                                            URL_isSecure(Status_StartURL),
                                            QVariant(picture(QStringLiteral("Icon_Server"))));
            }
        } else {
            Status_isPaused = false;
        }

        // Connection 0 holds row 0 while it fetches it; on a resume it claims like the others.
        const std::shared_ptr<HTTP_Socket> first = HTTPSocket.at(0);
        if (first->State().isAnalysing())
            return;
        first->HTTP_SetSecurity();
        first->Start();
    });
}

// --- Idle connections and dropping ------------------------------------------------------------

bool CrawlSession::Pool_AnyIdle() const
{
    for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
        if (const std::shared_ptr<HTTP_Socket>& s = HTTPSocket.at(i); s && s->State().is(Phase::Idle))
            return true;
    return false;
}

void CrawlSession::Pool_RunOnceLater(bool& pending, void (CrawlSession::*step)())
{
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, this, [this, &pending, step] {
        pending = false;
        (this->*step)();
    });
}

void CrawlSession::Pool_RequestWake()
{
    // Deferred: the rows were freed inside a connection's call, which must finish first.
    if (!m_wakePending && crawlState() == CrawlState::Running && Pool_AnyIdle())
        Pool_RunOnceLater(m_wakePending, &CrawlSession::Pool_WakeIdle);
}

void CrawlSession::Pool_WakeIdle()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Pool_WakeIdle"), [this] {
        for (int i = 0; i <= HTTPSocket.upperBound(); ++i) {
            if (crawlState() != CrawlState::Running || !m_queue->anyRowFree())
                return;
            const std::shared_ptr<HTTP_Socket> socket = HTTPSocket.at(i);
            if (!socket || !socket->State().is(Phase::Idle))
                continue;
            socket->Wake();
            // What that claim raised may have ended the crawl and emptied the pool.
            if (i > HTTPSocket.upperBound())
                return;
        }
    });
}

void CrawlSession::Pool_RequestCover()
{
    if (crawlState() == CrawlState::Running)
        Pool_RunOnceLater(m_coverPending, &CrawlSession::Pool_StartCover);
}

// The starter waits for a long queue before it starts more connections; a small site whose
// one working connection retries a failing row would otherwise wait for all its retries.
void CrawlSession::Pool_StartCover()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Pool_StartCover"), [this] {
        // An idle connection is woken for the free rows already.
        if (crawlState() != CrawlState::Running || !m_queue->anyRowFree() || Pool_AnyIdle())
            return;
        for (int i = 1; i <= HTTPSocket.upperBound(); ++i) {
            if (starterSlot(i) == StarterSlot::Stopped) {
                starterStart(i);
                return;
            }
        }
    });
}

void CrawlSession::Pool_Drop(int index)
{
    const std::shared_ptr<HTTP_Socket> socket = HTTPSocket.at(index);
    if (!socket)
        return;
    HTTPSocket.at(index).reset();
    if (socket->HTTPTimeOut)
        socket->HTTPTimeOut->stop();
    socket->HTTP_Buffer.clear();
    socket->Disconnect();
}

void CrawlSession::Pool_DropAll()
{
    for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
        Pool_Drop(i);
}

std::set<int> CrawlSession::Pool_KeepPagesInHand()
{
    std::erase_if(m_pagesInHand,
                  [](const std::shared_ptr<HTTP_Socket>& s) { return s->State().is(Phase::Closed); });
    // A reply that was complete before the pause is applied as it would have been without workers.
    for (int i = 0; i <= HTTPSocket.upperBound(); ++i) {
        const std::shared_ptr<HTTP_Socket> s = HTTPSocket.at(i);
        if (!s || !(s->State().is(Phase::Analysing) || s->State().is(Phase::Ahead)))
            continue;
        s->KeepForPageOnly();
        m_pagesInHand.push_back(s);
        HTTPSocket.at(i).reset();
    }
    std::set<int> rows;
    for (const std::shared_ptr<HTTP_Socket>& s : m_pagesInHand)
        rows.insert(ferrovane::crawlcontrol::rowIndex(s->QueueIndex));
    return rows;
}

bool CrawlSession::Pool_AnyPageInHand() const
{
    return std::any_of(m_pagesInHand.begin(), m_pagesInHand.end(),
                       [](const std::shared_ptr<HTTP_Socket>& s) { return !s->State().is(Phase::Closed); });
}
