// The crawl window's connection pool: building it at a start or resume with the settings
// snapshot, the connection starter's view of it, the wake-up of idle connections when queue rows
// become free, and dropping connections.
#include "crawl/CrawlControl.h"

#include <limits>

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

#include "analysis/UrlParsing.h"
#include "app/Main.h"
#include "app/Pictures.h"
#include "base/Failure.h"
#include "crawl/AddressRegister.h"
#include "crawl/QueueModel.h"
#include "crawl/StartText.h"
#include "engine/HTTP_InterfaceHandler.h"
#include "engine/HTTP_Socket.h"
#include "windows/crawl/QueueListModel.h"

using ferrovane::CrawlState;
using ferrovane::StarterSlot;

namespace {
// How long the lists wait before they show the rows the last events selected: soon enough for
// the eye, seldom enough that a fast crawl does not spend its time laying out long lists.
constexpr int kSelectionDelayMs = 100;
} // namespace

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

QPixmap pixmapOf(const Picture& picture)
{
    if (picture.name == u"IconAlert")
        return IconAlert();
    if (picture.name == u"IconNote")
        return IconNote();
    if (picture.name == u"IconStop")
        return IconStop();
    if (picture.name == u"Icon_Server")
        return Icon_Server();
    return {};
}

int rowIndex(qint64 value)
{
    if (value < 0 || value > std::numeric_limits<int>::max())
        throw OutOfBoundsException();
    return int(value);
}

void setTextIfChanged(QLabel* label, const QString& text)
{
    if (notNil(label)->text() != text)
        label->setText(text);
}

} // namespace ferrovane::crawlcontrol

// --- The starter's view of the window ---------------------------------------------------------

qint64 Dlg_Dumper::CrawlControl::starterHighestConnection() const
{
    return window.Prefs_Connections;
}

qint64 Dlg_Dumper::CrawlControl::starterQueueRows() const
{
    return window.queue().count();
}

bool Dlg_Dumper::CrawlControl::starterIsPaused() const
{
    return window.Status_isPaused;
}

void Dlg_Dumper::CrawlControl::starterClearPaused()
{
    window.Status_isPaused = false;
}

StarterSlot Dlg_Dumper::CrawlControl::starterSlot(qint64 connection) const
{
    if (connection < 0 || connection > window.HTTPSocket.upperBound())
        return StarterSlot::Empty;
    const std::shared_ptr<HTTP_Socket>& socket = window.HTTPSocket.at(int(connection));
    if (!socket)
        return StarterSlot::Empty;
    return socket->isLocked ? StarterSlot::Started : StarterSlot::Stopped;
}

void Dlg_Dumper::CrawlControl::starterStart(qint64 connection)
{
    // The connection may be dropped by what its start raises; the copy keeps it alive meanwhile.
    const std::shared_ptr<HTTP_Socket> socket = window.HTTPSocket.at(int(connection));
    if (!socket)
        return;
    socket->isLocked = true;
    socket->Connect();
}

QIcon Dlg_Dumper::CrawlControl::fileIcon(const QString& mimeType, const QString& url, qint64 mode, qint64 size1,
                                         qint64 size2)
{
    // The icon follows the last path segment's extension (the whole segment when it has no dot).
    QString path = url;
    if (const qsizetype cut = path.indexOf(u'?'); cut >= 0)
        path.truncate(cut);
    if (const qsizetype cut = path.indexOf(u'#'); cut >= 0)
        path.truncate(cut);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const QString extension = name.isEmpty() ? QStringLiteral("/") : name.mid(name.lastIndexOf(u'.') + 1).toLower();
    const QString key = mimeType.toLower() + u'\n' + QString::number(mode) + u'\n' + extension;
    if (const auto hit = icons.constFind(key); hit != icons.cend())
        return *hit;
    const QIcon icon = App().Map_SetIcon(mimeType, url, mode, size1, size2);
    icons.insert(key, icon);
    return icon;
}

void Dlg_Dumper::CrawlControl::selectQueueRow(int row)
{
    queueSelection = row;
    postSelections();
}

void Dlg_Dumper::CrawlControl::selectListRow(QTreeWidget* list, int row)
{
    listSelections.insert(list, row);
    postSelections();
}

void Dlg_Dumper::CrawlControl::addListRow(QTreeWidget* list, QTreeWidgetItem* item)
{
    if (paced) {
        pendingRows[list].append(item);
        return;
    }
    list->addTopLevelItem(item);
    selectListRow(list, list->topLevelItemCount() - 1);
}

void Dlg_Dumper::CrawlControl::flushListRows()
{
    for (auto it = pendingRows.begin(); it != pendingRows.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        it.key()->addTopLevelItems(it.value());
        it.value().clear();
        listSelections.insert(it.key(), it.key()->topLevelItemCount() - 1);
    }
}

void Dlg_Dumper::CrawlControl::dropListRows()
{
    for (QList<QTreeWidgetItem*>& rows : pendingRows)
        qDeleteAll(rows);
    pendingRows.clear();
}

void Dlg_Dumper::CrawlControl::postSelections()
{
    // While paced, the window's frame applies them.
    if (selectionPosted || paced)
        return;
    selectionPosted = true;
    QTimer::singleShot(kSelectionDelayMs, &window, [this] { applySelections(); });
}

void Dlg_Dumper::CrawlControl::applySelections()
{
    selectionPosted = false;
    if (queueSelection >= 0 && queueSelection < window.m_queue->count())
        window.m_LB_Queue->setCurrentIndex(window.m_queueList->index(queueSelection, 0));
    queueSelection = -1;
    for (auto it = listSelections.begin(); it != listSelections.end();) {
        QTreeWidget* list = it.key();
        // Selecting lays the whole list out: a list on a page not on view gets its newest row
        // selected when its page is shown.
        if (!list->isVisibleTo(&window)) {
            ++it;
            continue;
        }
        if (it.value() < list->topLevelItemCount())
            list->setCurrentItem(list->topLevelItem(it.value()));
        it = listSelections.erase(it);
    }
}

Dlg_Dumper::CrawlControl& Dlg_Dumper::crawlControl()
{
    if (!m_crawlControl) {
        m_crawlControl = std::make_shared<CrawlControl>(*this);
        connect(m_queue, &ferrovane::QueueModel::rowsFreed, this, [this] { Pool_RequestWake(); });
    }
    return *m_crawlControl;
}

// --- The pool start ---------------------------------------------------------------------------

void Dlg_Dumper::ConnectToHost()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "ConnectToHost"), [this] {
        crawlControl();
        bindInterfaceHandler();
        const int last = int(std::max<qint64>(Prefs_Connections, 0));
        HTTPSocket.redim(last);
        for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
            HTTPSocket.at(i).reset();

        for (int i = 0; i <= std::max<qint64>(Prefs_Connections, 0); ++i) {
            const std::shared_ptr<HTTP_Socket> socket = HTTP_Socket::create(Status_StartURL, i, m_InterfaceHandler);
            HTTPSocket.at(i) = socket;
            HTTP_Socket& s = *socket;
            s.Prefs_TimeOut = Prefs_TimeOut;
            s.Prefs_DepthLevel = Prefs_DepthLevel;
            s.Prefs_AllowExternalURL = Prefs_AllowExternalURL;
            s.Prefs_ExtractLinks = Prefs_ExtractLinks;
            s.Prefs_OnlyDeeperURLs = Prefs_OnlyDeeperURLs;
            s.Prefs_Relink = Prefs_Relink;
            s.Prefs_HeadBeforeGet = Prefs_HeadBeforeGet;
            s.Prefs_FileHandling = Prefs_FileHandling;
            s.Prefs_SaveFile = Prefs_SaveFile;
            s.Prefs_Download_Path = Prefs_Download_Path;
            s.Prefs_RebuildHierarchy = Prefs_RebuildHierarchy;
            s.Prefs_UseProxy = Prefs_UseProxy;
            s.Prefs_FileSize1 = Prefs_FileSize1;
            s.Prefs_FileSize2 = Prefs_FileSize2;
            s.Prefs_FileSize1Unit = Prefs_FileSize1Unit;
            s.Prefs_FileSize2Unit = Prefs_FileSize2Unit;
            s.Prefs_FileSize1Size = Prefs_FileSize1Size;
            s.Prefs_FileSize2Size = Prefs_FileSize2Size;
            s.Prefs_FileSize1Rule = Prefs_FileSize1Rule;
            s.Prefs_FileSize2Rule = Prefs_FileSize2Rule;
            s.Prefs_LogTransactions = Prefs_LogTransactions;
            s.Prefs_LogAllContents = Prefs_LogAllContents;
            s.Prefs_LogCookies = Prefs_LogCookies;
            s.Prefs_LogEmails = Prefs_LogEmails;
            s.Prefs_LogLinks = Prefs_LogLinks;
            s.Prefs_ProxyServer = Prefs_ProxyServer;
            s.Prefs_ProxyPort = Prefs_ProxyPort;
            s.Prefs_ProxyUserID = Prefs_ProxyUserID;
            s.Prefs_ProxyPassword = Prefs_ProxyPassword;
            s.Prefs_UserAgent = Prefs_UserAgent;
            s.Prefs_Auth = Prefs_Auth;
            s.Prefs_UserID = Prefs_UserID;
            s.Prefs_Password = Prefs_Password;

            const int mapRows = etx_map.lastRow();
            s.Prefs_etx_map.redim(mapRows, 9);
            for (int k = 1; k <= etx_map.lastRow(); ++k)
                for (int j = 1; j <= 9; ++j)
                    s.Prefs_etx_map.at(k, j) = etx_map.at(k, j);
            const int skipRows = Prefs_URL_Skip.lastRow();
            s.Prefs_URL_Skip.redim(skipRows, 3);
            for (int k = 1; k <= Prefs_URL_Skip.lastRow(); ++k)
                for (int j = 1; j <= 3; ++j)
                    s.Prefs_URL_Skip.at(k, j) = Prefs_URL_Skip.at(k, j);
            s.Init();
        }

        if (!Status_isPaused) {
            // Only web addresses are queued; a start without one has nothing to fetch. The start
            // row is a known link like any found on a page, so a link back to it is not fetched again.
            if (ferrovane::isWebStartAddress(Status_StartURL)) {
                ferrovane::notNil(gAddressBase)->isDuplicate(ferrovane::analysis::knownLinkKey(Status_StartURL));
                m_queue->appendPoolStartRow(Status_StartURL, HTTPSocket.at(0)->CurrentReferer,
                                            URL_isSecure(Status_StartURL), QVariant(Icon_Server()));
            }
        } else {
            Status_isPaused = false;
        }

        // Connection 0 holds row 0 while it fetches it; on a resume it claims like the others.
        const std::shared_ptr<HTTP_Socket> first = HTTPSocket.at(0);
        first->HTTP_SetSecurity();
        first->isLocked = true;
        first->Connect();
    });
}

// --- Idle connections and dropping ------------------------------------------------------------

void Dlg_Dumper::Pool_RequestWake()
{
    CrawlControl& control = crawlControl();
    if (control.wakePending || crawlState() != CrawlState::Running)
        return;
    bool anyIdle = false;
    for (int i = 0; i <= HTTPSocket.upperBound() && !anyIdle; ++i) {
        const std::shared_ptr<HTTP_Socket>& s = HTTPSocket.at(i);
        anyIdle = s && s->isIdle && !s->isClosed;
    }
    if (!anyIdle)
        return;
    // Deferred: the rows were freed inside a connection's call, which must finish first.
    control.wakePending = true;
    QTimer::singleShot(0, this, [this] {
        crawlControl().wakePending = false;
        Pool_WakeIdle();
    });
}

void Dlg_Dumper::Pool_WakeIdle()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Pool_WakeIdle"), [this] {
        for (int i = 0; i <= HTTPSocket.upperBound(); ++i) {
            if (crawlState() != CrawlState::Running || !m_queue->anyRowFree())
                return;
            const std::shared_ptr<HTTP_Socket> socket = HTTPSocket.at(i);
            if (!socket || !socket->isIdle || socket->isClosed)
                continue;
            socket->isIdle = false;
            if (socket->HTTPTimeOut)
                socket->HTTPTimeOut->Reset();
            socket->HTTP_Buffer.clear();
            socket->GotoNextURLinList();
            // What that claim raised may have ended the crawl and emptied the pool.
            if (i > HTTPSocket.upperBound())
                return;
        }
    });
}

void Dlg_Dumper::Pool_Drop(int index)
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

void Dlg_Dumper::Pool_DropAll()
{
    for (int i = 0; i <= HTTPSocket.upperBound(); ++i)
        Pool_Drop(i);
}
