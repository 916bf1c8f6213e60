// The work queue's side of the engine's event interface: the session's handlers of the queue
// events over its QueueModel, and the binding of every event to its handler.
#include "crawl/CrawlSession.h"

#include "base/Failure.h"
#include "crawl/QueueModel.h"
#include "engine/HTTP_InterfaceHandler.h"

using ferrovane::crawlcontrol::rowIndex;

namespace {

// The column number of an event, checked like the list's columns.
int columnIndex(qint64 value)
{
    // Valid columns run from 0 to ColumnCount - 1. The check is made on the 64-bit value, since
    // narrowing first could turn a huge number into a valid column.
    if (value < 0 || value >= QueueRow::ColumnCount)
        throw ferrovane::OutOfBoundsException();
    return int(value);
}

} // namespace

// Runs at every start and resume, before connections are created or resumed. The members of the
// shared handler are assigned in place, so connections kept over a pause, which were created with
// the same object, use these bindings too. The lambdas hold a bare pointer to the session; that is
// why the destructor and stopForClosing overwrite the handler with an empty one.
void CrawlSession::bindInterfaceHandler()
{
    using Self = HTTP_InterfaceHandler;
    HTTP_InterfaceHandler& h = *m_InterfaceHandler;
    h.FileDownloadDone = [this](Self& s, qint64 row, const QString& type, const QString& file, qint64 bytes) {
        InterfaceHandler_FileDownloadDone(s, row, type, file, bytes);
    };
    h.UpdateProgress = [this](Self& s, const QString& text) { InterfaceHandler_UpdateProgress(s, text); };
    h.NewURL = [this](Self& s, const QString& link, const QString& url, const QString& host,
                      const QString& referer,
                      qint64 secure) { InterfaceHandler_NewURL(s, link, url, host, referer, secure); };
    h.SelectionRelease = [this](Self& s, qint64 id, qint64 row) {
        InterfaceHandler_SelectionRelease(s, id, row);
    };
    h.Finish = [this](Self& s, const QString& message, const ferrovane::Picture& icon) {
        InterfaceHandler_Finish(s, message, icon);
    };
    h.UpdateListRow = [this](Self& s, qint64 row, qint64 column, const QString& text) {
        InterfaceHandler_UpdateListRow(s, row, column, text);
    };
    h.GetListCount = [this](Self& s) { return InterfaceHandler_GetListCount(s); };
    h.GetListData = [this](Self& s, qint64 row, qint64 column) {
        return InterfaceHandler_GetListData(s, row, column);
    };
    h.UpdateDocumentIcon = [this](Self& s, const QString& type, const QString& file) {
        InterfaceHandler_UpdateDocumentIcon(s, type, file);
    };
    h.SetListRowPicture = [this](Self& s, qint64 row, const ferrovane::Picture& icon) {
        InterfaceHandler_SetListRowPicture(s, row, icon);
    };
    h.AddRowToList = [this](Self& s) { return InterfaceHandler_AddRowToList(s); };
    h.UpdateTotalDownloaded = [this](Self& s, qint64 bytes) {
        InterfaceHandler_UpdateTotalDownloaded(s, bytes);
    };
    h.CancelDump = [this](Self& s) { InterfaceHandler_CancelDump(s); };
    h.IncrementErrorCount = [this](Self& s) { InterfaceHandler_IncrementErrorCount(s); };
    // More than a question: it files the address as valid or duplicate and raises the matching
    // counter. Asking twice about one new address files it once as valid and once as duplicate.
    // isEmailValid files only the bad ones, so an address that passes there is not filed until
    // this event.
    h.isEmailDuplicate = [this](Self& s, const QString& email, const QString& url, const QString& title) {
        return InterfaceHandler_isEmailDuplicate(s, email, url, title);
    };
    // Asking also records the URL as known, so a second question about the same URL answers true.
    h.isURLDuplicate = [this](Self& s, const QString& url) {
        return InterfaceHandler_isURLDuplicate(s, url);
    };
    h.FileDownloadError = [this](Self& s, qint64 row, qint64 code, const QString& text, qint64 retries) {
        InterfaceHandler_FileDownloadError(s, row, code, text, retries);
    };
    h.isPaused = [this](Self& s) { return InterfaceHandler_isPaused(s); };
    h.isCancelled = [this](Self& s) { return InterfaceHandler_isCancelled(s); };
    h.UpdateSecure = [this](Self& s, bool secure) { InterfaceHandler_UpdateSecure(s, secure); };
    h.isEmailValid = [this](Self& s, const QString& email, const QString& url, const QString& title,
                            qint64 row) { return InterfaceHandler_isEmailValid(s, email, url, title, row); };
    h.CountRetry = [this](Self& s, qint64 row) { return InterfaceHandler_CountRetry(s, row); };
    h.RowFailed = [this](Self& s, qint64 row) { InterfaceHandler_RowFailed(s, row); };
    h.ClaimNext = [this](Self& s, qint64 connection) { return InterfaceHandler_ClaimNext(s, connection); };
    // Goes straight to the queue without a handler method of its own. Here rowIndex serves as a
    // range check for a connection number, as in ClaimNext.
    h.ClaimFree = [this](Self&, qint64 connection) { return qint64(m_queue->claimFree(rowIndex(connection))); };
}

qint64 CrawlSession::InterfaceHandler_AddRowToList(HTTP_InterfaceHandler&)
{
    return m_queue->appendRow();
}

void CrawlSession::InterfaceHandler_SetListRowPicture(HTTP_InterfaceHandler&, qint64 row,
                                                      const ferrovane::Picture& icon)
{
    // The engine sends only a picture's name; the session looks it up, and without a picture
    // source the row gets an empty pixmap.
    m_queue->setPicture(rowIndex(row), QVariant(picture(icon.name)));
}

QString CrawlSession::InterfaceHandler_GetListData(HTTP_InterfaceHandler&, qint64 row, qint64 column)
{
    // The two checks differ: columnIndex knows the real number of columns, while rowIndex refuses
    // only negative values and those too large for an int. It does not compare the row with the
    // queue's length.
    return m_queue->cell(rowIndex(row), columnIndex(column));
}

qint64 CrawlSession::InterfaceHandler_GetListCount(HTTP_InterfaceHandler&)
{
    return m_queue->count();
}

void CrawlSession::InterfaceHandler_UpdateListRow(HTTP_InterfaceHandler&, qint64 row, qint64 column,
                                                  const QString& text)
{
    m_queue->setCell(rowIndex(row), columnIndex(column), text);
}

void CrawlSession::InterfaceHandler_SelectionRelease(HTTP_InterfaceHandler&, qint64 connection, qint64 row)
{
    // The connection number comes first and the row second; both are plain integers, so the
    // compiler would not notice a swap.
    m_queue->selectionRelease(rowIndex(connection), rowIndex(row));
}

void CrawlSession::InterfaceHandler_NewURL(HTTP_InterfaceHandler&, const QString& link, const QString& url,
                                           const QString&, const QString& referer, qint64 secure)
{
    // The row's depth is written by the sender once the row exists.
    m_queue->newURL(link, url, referer, secure);
}

// Finishes a row once. The byte count of the event is not used here, as the downloaded total grows
// through UpdateTotalDownloaded.
void CrawlSession::InterfaceHandler_FileDownloadDone(HTTP_InterfaceHandler&, qint64 row, const QString& type,
                                                     const QString& file, qint64)
{
    ferrovane::guarded(QStringLiteral("[InterfaceHandler] FileDownloadDone (method)"), [&] {
        const int r = rowIndex(row);
        // A repeated event for a finished row would otherwise raise the finished count again and
        // push the progress bar too far.
        if (m_queue->lockState(r) == QueueRow::Lock::Done)
            return;
        emit pictureChanged(ferrovane::CrawlPicture::Document, documentPicture(type, file));
        // One icon per kind of file, shared by its rows, and not a fresh one per finished row.
        const QIcon done = fileIcon(type, file, 2, 16, 32);
        // The icon cache is keyed by type, mode and extension but not by size: asking for other
        // sizes under mode 2 would return the icon made first.
        m_queue->fileDownloadDone(r, type, QVariant(done));
        TotalFilesDumped += 1;
        Interface_UpdateProgressBar();
        // Raised last, so a handler finds the row, the finished count and the bar already up to
        // date.
        emit queueRowFinished(m_queue->rowToSelectAfter(r));
    });
}

void CrawlSession::InterfaceHandler_FileDownloadError(HTTP_InterfaceHandler&, qint64 row, qint64 code,
                                                      const QString& text, qint64 retries)
{
    ferrovane::guarded(QStringLiteral("[InterfaceHandler] FileDownloadError (method)"), [&] {
        const int r = rowIndex(row);
        const QVariant alert(picture(QStringLiteral("IconAlert")));
        // False means the error does not finish the row: the count, the bar and the selection stay
        // as they are.
        if (!m_queue->fileDownloadError(r, code, text, retries, alert))
            return;
        // The counter covers finished rows, not just successful ones: 7 done, 2 ended by an error
        // and 1 failed give 10.
        TotalFilesDumped += 1;
        Interface_UpdateProgressBar();
        emit queueRowFinished(m_queue->rowToSelectAfter(r));
    });
}

qint64 CrawlSession::InterfaceHandler_ClaimNext(HTTP_InterfaceHandler&, qint64 connection)
{
    return m_queue->claimNext(rowIndex(connection));
}

// Counts the retry, then asks for another connection to take free rows while this one waits. The
// request only sets a zero timer, so no connection starts inside the caller's call. Three retries
// counted before that timer fires share one request, which starts at most one stopped connection.
qint64 CrawlSession::InterfaceHandler_CountRetry(HTTP_InterfaceHandler&, qint64 row)
{
    const qint64 retry = m_queue->addTransportRetry(rowIndex(row));
    Pool_RequestCover();
    return retry;
}

// Has no guard against repetition, unlike the two handlers above: each call adds one to the
// queue's failed rows and to the finished count. The sender must therefore raise it once per row,
// and not for a row already counted as done or ended by an error.
void CrawlSession::InterfaceHandler_RowFailed(HTTP_InterfaceHandler&, qint64 row)
{
    ferrovane::guarded(QStringLiteral("[InterfaceHandler] RowFailed (method)"), [&] {
        const int r = rowIndex(row);
        m_queue->countFailedRow();
        TotalFilesDumped += 1;
        Interface_UpdateProgressBar();
        emit queueRowFinished(m_queue->rowToSelectAfter(r));
    });
}
