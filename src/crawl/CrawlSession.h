// One crawl apart from any window: the work queue, the known links and the filed addresses, the
// connection pool and its starter, the settings snapshot, the status flags, the counters and
// figures. A client (the crawl window, a test, the benchmark) gives it its start input and
// commands, and follows what it publishes through its signals.
//
// The members are defined by topic in crawl/CrawlSession_*.cpp: the start (Start), the pool and
// the starter's view of it (Pool), the engine's queue events (Queue), the links and addresses
// page analysis finds (Addresses), pausing and cancelling (Pause), the end (Finish), the figures
// (Progress).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>

#include "base/Table2D.h"
#include "crawl/CrawlEnd.h"
#include "crawl/CrawlFigures.h"
#include "crawl/HTTP_Timer.h"
#include "crawl/StartExpansion.h"
#include "engine/CrawlSettings.h"
#include "engine/Picture.h"
#include "platform/Activity.h"

class HTTP_InterfaceHandler;
class HTTP_Socket;
class QTimer;

namespace ferrovane {

class AddressRegister;
class QueueModel;

// The texts a crawl shows, each one line of its window.
enum class CrawlText {
    ConnectionStatus, // the connection status line
    GeneralStatus,    // the general status line
    Errors,           // the error count
    DownloadCount,    // finished rows / queue rows
    BufferValue,      // bytes held in the connections' buffers
    BufferUnit,       // and their unit
    Elapsed,          // seconds since the start
    Rate,             // average kilobytes per second
};
constexpr std::size_t kCrawlTextCount = std::size_t(CrawlText::Rate) + 1;

// The pictures a crawl shows.
enum class CrawlPicture {
    Document,   // the file being fetched, or the end's picture
    Secure,     // the padlock of a secure page (none otherwise)
    Connection, // plugged while the pool works, unplugged when idle
};

// Where an address page analysis found was filed.
enum class AddressVerdict { Valid, Bad, Duplicate };

struct FiledAddress {
    AddressVerdict verdict = AddressVerdict::Valid;
    QString email;
    QString url;
    QString title;
};

// A named picture of the program ("IconStop", "Icon_Server", ...); a null one when it has none.
using PictureSource = std::function<QPixmap(const QString& name)>;

// The file-type icon of a URL or file name (mode 2 gives the check mark).
using IconSource = std::function<QIcon(const QString& mimeType, const QString& url, qint64 mode, qint64 size1,
                                       qint64 size2)>;

} // namespace ferrovane

class CrawlSession : public QObject, private ferrovane::CrawlSettings, private HTTP_Timer::Target {
    Q_OBJECT
public:
    explicit CrawlSession(QObject* parent = nullptr);
    ~CrawlSession() override;

    // The settings snapshot, copied whole.
    const ferrovane::CrawlSettings& settings() const { return *this; }
    void setSettings(const ferrovane::CrawlSettings& snapshot) { settingsToChange() = snapshot; }
    // The window's own choices within the snapshot: the credentials box, and whole site (1) or
    // this page only (0).
    void setAuth(bool on) { Prefs_Auth = on; }
    void setExtractLinks(qint64 mode) { Prefs_ExtractLinks = mode; }

    // What the next fresh start reads: the start text, the window's title (a start text equal to
    // it is no start) and the stored URL lists a list name may name.
    void setStartInput(const QString& text, const QString& title, const ferrovane::StringTable& urlLists);
    // The file-type icons of the queue rows and the document picture; none without one.
    void setIconSource(ferrovane::IconSource source) { m_iconSource = std::move(source); }
    // The named pictures of the queue rows, the status pictures and the ends; none without one.
    void setPictureSource(ferrovane::PictureSource source) { m_pictureSource = std::move(source); }

    // What the crawl counted: the filed addresses, which run on across crawls, the finished rows
    // and the bytes received of this crawl.
    qint64 validCount() const { return Progress_Good; }
    qint64 badCount() const { return Progress_Bad; }
    qint64 duplicateCount() const { return Progress_Dup; }
    qint64 finishedRows() const { return TotalFilesDumped; }
    qint64 bytesReceived() const { return TotalDownloaded; }
    // The address a fresh start queued first.
    const QString& startURL() const { return Status_StartURL; }
    // The crawl was cancelled, or its start text refused (flagged until the next fresh start).
    bool isCancelled() const { return Status_isCancelled; }
    bool startRefused() const { return Status_InvalidURL; }
    // The end sound is due once per fresh start, and not for a cancelled crawl: true the first
    // time it is asked after such an end.
    bool takeEndSound();
    // The pool of the running crawl, indexed by connection number; an empty slot is a closed or
    // never-started connection.
    const ferrovane::Array1D<std::shared_ptr<HTTP_Socket>>& pool() const { return HTTPSocket; }

    // The work queue.
    ferrovane::QueueModel& queue() const { return *m_queue; }
    // The engine's event interface the connections report through.
    HTTP_InterfaceHandler& InterfaceHandler() const { return *m_InterfaceHandler; }
    std::shared_ptr<HTTP_InterfaceHandler> interfaceHandlerPointer() const { return m_InterfaceHandler; }

    // The crawl state; every transition goes through setCrawlState. Running keeps Status_isPaused
    // as it is (the pool start clears it), paused sets it, idle and cancelling clear it.
    ferrovane::CrawlState crawlState() const { return m_state; }
    void setCrawlState(ferrovane::CrawlState state);

    // Commands. resetAddresses also forgets the addresses earlier crawls of this session filed.
    // The icon of Dump_Finish is shown as it is.
    void Dump_Start(bool resetAddresses = false);
    void Dump_Pause();
    void Dump_Cancel();
    void Dump_Finish(const QString& message, const QPixmap& icon);
    // Publishes the addresses filed and not yet published.
    void flushFiledAddresses();
    // Forgets the filed addresses and sets the three address counters to 0 (the lists' Reset).
    void resetAddresses();
    // Ends a crawl still on without a message or a sound, as when its window closes.
    void stopForClosing();

signals:
    // The crawl state after a transition.
    void stateChanged(ferrovane::CrawlState state);
    // A fresh start took its start text: the address the user gave, for the start box's history.
    void startAddressTaken(const QString& userURL);
    void textChanged(ferrovane::CrawlText which, const QString& text);
    void pictureChanged(ferrovane::CrawlPicture which, const QPixmap& picture);
    // The progress bar; a maximum of 0 shows it indeterminate.
    void progressBarChanged(bool visible, const ferrovane::ProgressBarState& bar);
    // The address counters (validCount, badCount, duplicateCount) are to be shown.
    void addressCountsChanged();
    // Addresses filed since the last such signal, in the order they were filed.
    void addressesFiled(const QList<ferrovane::FiledAddress>& addresses);
    // A queue row finished; the row the lists should show next.
    void queueRowFinished(int rowToShow);
    // The crawl came to its end (idle again, not by closing).
    void crawlEnded();

private:
    // Crawl status. Status_isPaused has a second meaning during a fresh start: the start-address
    // expansion has queued the start rows itself.
    bool Status_isPaused = false;
    bool Status_isCancelled = false;
    QString Status_StartURL;
    QString Status_UserURL;
    QString Status_List;
    bool Status_InvalidURL = false;
    bool Status_FinishSound = true;

    // Counters and timing. The three address counters run on across crawls.
    qint64 Progress_Good = 0;
    qint64 Progress_Bad = 0;
    qint64 Progress_Dup = 0;
    qint64 TotalFilesDumped = 0;
    qint64 TotalDownloaded = 0;
    qint64 HTTP_Errors = 0;
    qint64 StartChrono = 0;
    qint64 StopChrono = 0;
    double Tiempo = 0;

    // The pool of the running crawl, indexed by connection number; an empty slot is a closed or
    // never-started connection. Copy a slot before calling into its connection.
    ferrovane::Array1D<std::shared_ptr<HTTP_Socket>> HTTPSocket{0};
    std::shared_ptr<HTTP_Timer> HTTPTimer;
    // Connections a pause took out of the pool while their complete page was analysed: each
    // applies its findings and closes, or rejoins the pool at the resume.
    std::vector<std::shared_ptr<HTTP_Socket>> m_pagesInHand;

    // URLs queued in this crawl, and addresses filed as valid by this session; compared without
    // regard to letter case.
    std::unique_ptr<ferrovane::AddressRegister> gAddressBase;
    std::unique_ptr<ferrovane::AddressRegister> gEmailBase;

    // The activity that keeps the machine awake while a crawl runs.
    std::shared_ptr<ferrovane::platform::Activity> gProcess_Activity;
    ferrovane::platform::ProcessInfo gProcess_Info;

    // Handlers of the engine's events, each receiving the raising interface first.
    bool InterfaceHandler_isURLDuplicate(HTTP_InterfaceHandler& handler, const QString& url);
    bool InterfaceHandler_isEmailDuplicate(HTTP_InterfaceHandler& handler, const QString& email,
                                           const QString& url, const QString& title);
    void InterfaceHandler_IncrementErrorCount(HTTP_InterfaceHandler& handler);
    void InterfaceHandler_CancelDump(HTTP_InterfaceHandler& handler);
    void InterfaceHandler_UpdateTotalDownloaded(HTTP_InterfaceHandler& handler, qint64 bytes);
    qint64 InterfaceHandler_AddRowToList(HTTP_InterfaceHandler& handler);
    void InterfaceHandler_SetListRowPicture(HTTP_InterfaceHandler& handler, qint64 row,
                                            const ferrovane::Picture& icon);
    void InterfaceHandler_UpdateDocumentIcon(HTTP_InterfaceHandler& handler, const QString& type,
                                             const QString& file);
    QString InterfaceHandler_GetListData(HTTP_InterfaceHandler& handler, qint64 row, qint64 column);
    qint64 InterfaceHandler_GetListCount(HTTP_InterfaceHandler& handler);
    void InterfaceHandler_UpdateListRow(HTTP_InterfaceHandler& handler, qint64 row, qint64 column,
                                        const QString& text);
    void InterfaceHandler_Finish(HTTP_InterfaceHandler& handler, const QString& message,
                                 const ferrovane::Picture& icon);
    void InterfaceHandler_SelectionRelease(HTTP_InterfaceHandler& handler, qint64 connection, qint64 row);
    void InterfaceHandler_NewURL(HTTP_InterfaceHandler& handler, const QString& link, const QString& url,
                                 const QString& host, const QString& referer, qint64 secure);
    void InterfaceHandler_UpdateProgress(HTTP_InterfaceHandler& handler, const QString& text);
    void InterfaceHandler_FileDownloadDone(HTTP_InterfaceHandler& handler, qint64 row, const QString& type,
                                           const QString& file, qint64 bytes);
    void InterfaceHandler_FileDownloadError(HTTP_InterfaceHandler& handler, qint64 row, qint64 code,
                                            const QString& text, qint64 kind);
    bool InterfaceHandler_isPaused(HTTP_InterfaceHandler& handler);
    bool InterfaceHandler_isCancelled(HTTP_InterfaceHandler& handler);
    void InterfaceHandler_UpdateSecure(HTTP_InterfaceHandler& handler, bool secure);
    bool InterfaceHandler_isEmailValid(HTTP_InterfaceHandler& handler, const QString& email,
                                       const QString& url, const QString& title, qint64 row);
    // The engine's per-row retry count (kept with the queue row, reset with the queue).
    qint64 InterfaceHandler_CountRetry(HTTP_InterfaceHandler& handler, qint64 row);
    // A row failed for good: counted among the finished and the failed rows.
    void InterfaceHandler_RowFailed(HTTP_InterfaceHandler& handler, qint64 row);
    qint64 InterfaceHandler_ClaimNext(HTTP_InterfaceHandler& handler, qint64 connection);

    ferrovane::CrawlSettings& settingsToChange() { return *this; }

    // The steps of a start and of the figures.
    void ConnectToHost();
    bool CheckStartURL();
    void ProcessURL(const QString& url);
    bool List_IsValid(const QString& name);
    QString List_GetFirstURL(const QString& name);
    void List_AddAll(const QString& name);
    bool URL_isSecure(const QString& url);
    void Mail_Init();
    bool Mail_Duplicate(const QString& email);
    void Interface_UpdateProgressBar();

    // HTTP_Timer::Target: the starter's view of the pool.
    qint64 starterHighestConnection() const override;
    qint64 starterQueueRows() const override;
    bool starterIsPaused() const override;
    void starterClearPaused() override;
    ferrovane::StarterSlot starterSlot(qint64 connection) const override;
    void starterStart(qint64 connection) override;

    void bindInterfaceHandler();
    void rejectStart();
    bool Pool_AnyIdle() const;
    // Runs step once on the next turn of the event loop, however often it is asked meanwhile.
    void Pool_RunOnceLater(bool& pending, void (CrawlSession::*step)());
    void Pool_RequestWake();
    void Pool_WakeIdle();
    // A row is about to wait out a retry pause, holding its connection: a connection the starter
    // has not started yet takes the free rows meanwhile (a deferred call, as the wake).
    void Pool_RequestCover();
    void Pool_StartCover();
    void Pool_Drop(int index);
    void Pool_DropAll();
    // At a pause: keeps the connections analysing a page, drops the closed ones kept before, and
    // answers the rows they hold.
    std::set<int> Pool_KeepPagesInHand();
    bool Pool_AnyPageInHand() const;
    // File-type icons of this start, by MIME type, mode and the name's extension: every row of a
    // long range or site asks for the same few.
    QPixmap picture(const QString& name) const;
    QIcon fileIcon(const QString& mimeType, const QString& url, qint64 mode, qint64 size1, qint64 size2);
    // The document picture of a file, 16 pixels square, drawn once per kind of file.
    QPixmap documentPicture(const QString& mimeType, const QString& url);
    void forgetIcons();
    void fileAddress(ferrovane::AddressVerdict verdict, const QString& email, const QString& url,
                     const QString& title);
    void showAddressCounters();
    void publishBar(bool visible);
    // Every text goes out through publishText, so that the figures, which a busy crawl recomputes
    // several times per page, go out only when their text changes.
    void publishText(ferrovane::CrawlText which, const QString& text);
    void publishFigure(ferrovane::CrawlText which, const QString& text);
    // A progress report with the figures as they stood when it came.
    struct ProgressReport {
        QString text;
        bool noticeShown = false;
        std::pair<qint64, qint64> count;
        std::array<qint64, 3> rateInputs{};
    };
    void publishProgress(const ProgressReport& report);
    void publishRateData(const std::array<qint64, 3>& inputs);
    // Shows the progress report still waiting for its frame, if any.
    void flushProgress();

    ferrovane::CrawlState m_state = ferrovane::CrawlState::Idle;
    std::shared_ptr<HTTP_InterfaceHandler> m_InterfaceHandler;
    ferrovane::QueueModel* m_queue = nullptr;
    ferrovane::IconSource m_iconSource;
    ferrovane::PictureSource m_pictureSource;
    QString m_startText;
    QString m_startTitle;
    ferrovane::StringTable m_urlLists{0, 5};
    // The bar as last published; a bar cannot keep a value at maximum 0.
    ferrovane::ProgressBarState m_bar;
    bool m_barVisible = false;
    std::array<QString, ferrovane::kCrawlTextCount> m_published;
    // The finished rows and the queue rows of the download count last published.
    std::pair<qint64, qint64> m_countShown{-1, -1};
    // The buffered bytes, the time and the bytes received the rate figures were last made from.
    std::array<qint64, 3> m_rateInputs{-1, -1, -1};
    // A running crawl reports its progress several times per page, far more often than anyone
    // can read: the first report of a frame shows at once, the last one waits for the frame's
    // end, and anything else the session publishes shows the waiting one first.
    QTimer* m_progressFrame = nullptr;
    bool m_progressShownInFrame = false;
    std::optional<ProgressReport> m_progressWaiting;
    // Shared by every address of one start, so that a URL-list crawl stays within the bounds.
    ferrovane::ExpansionBudget m_budget;
    bool m_wakePending = false;
    bool m_coverPending = false;
    // Shown in the general status line for the whole crawl in place of the file names, when the
    // start had more addresses than a start may queue.
    QString m_notice;
    QHash<QString, QIcon> m_icons;
    QHash<QString, QPixmap> m_documentPictures;
    // The last icon and document picture given, by what their keys are made of: the next
    // page is nearly always of the same kind, and is answered without making its key.
    struct IconMemo {
        QString mimeType;
        QString extension;
        qint64 mode = -1;
        bool holds(const QString& type, const QString& url, qint64 kind) const;
        void keep(const QString& type, const QString& url, qint64 kind);
    };
    IconMemo m_lastIcon;
    QIcon m_lastIconShown;
    IconMemo m_lastDocument;
    QPixmap m_lastDocumentPicture;
    QList<ferrovane::FiledAddress> m_filed;
    bool m_filedPosted = false;
    bool m_holdsLogs = false;
};

namespace ferrovane::crawlcontrol {

// The platform tick count: sixtieths of a second since the program started.
qint64 ticksNow();

// A queue row or column number of an event, checked: out of range is the list's failure.
int rowIndex(qint64 value);

} // namespace ferrovane::crawlcontrol
