// The event interface between a crawl connection and its crawl session. Each Send_ method raises
// its event synchronously and returns what the bound handler returned, or 0, false or "" when no
// handler is bound. A handler's exception passes through to the sender.
#pragma once

#include <functional>

#include <QString>

#include "engine/Picture.h"

class HTTP_InterfaceHandler {
public:
    using Self = HTTP_InterfaceHandler;

    // The events, in class order; each handler gets the sending object first.
    std::function<void(Self&, qint64 row, const QString& type, const QString& file, qint64 bytes)>
        FileDownloadDone;
    std::function<void(Self&, const QString& text)> UpdateProgress;
    std::function<void(Self&, const QString& link, const QString& url, const QString& host,
                       const QString& referer, qint64 secure)>
        NewURL;
    std::function<void(Self&, qint64 id, qint64 row)> SelectionRelease;
    std::function<void(Self&, const QString& message, const ferrovane::Picture& icon)> Finish;
    std::function<void(Self&, qint64 row, qint64 column, const QString& text)> UpdateListRow;
    std::function<qint64(Self&)> GetListCount;
    std::function<QString(Self&, qint64 row, qint64 column)> GetListData;
    std::function<void(Self&, const QString& type, const QString& file)> UpdateDocumentIcon;
    std::function<void(Self&, qint64 row, const ferrovane::Picture& icon)> SetListRowPicture;
    std::function<qint64(Self&)> AddRowToList;
    std::function<void(Self&, qint64 bytes)> UpdateTotalDownloaded;
    std::function<void(Self&)> CancelDump;
    std::function<void(Self&)> IncrementErrorCount;
    std::function<bool(Self&, const QString& email, const QString& url, const QString& title)>
        isEmailDuplicate;
    std::function<bool(Self&, const QString& url)> isURLDuplicate;
    std::function<void(Self&, qint64 row, qint64 code, const QString& text, qint64 retries)>
        FileDownloadError;
    std::function<bool(Self&)> isPaused;
    std::function<bool(Self&)> isCancelled;
    std::function<void(Self&, bool secure)> UpdateSecure;
    std::function<bool(Self&, const QString& email, const QString& url, const QString& title, qint64 row)>
        isEmailValid;
    // Counts one more transport retry of a row and returns the new count. The count lives with
    // the session's queue row, so it counts the row's retries on every connection, and the
    // session resets it at a fresh start.
    std::function<qint64(Self&, qint64 row)> CountRetry;
    // A row has failed for good (a transport error, its retries or its time-outs used up): it
    // counts among the finished rows and among the failed ones. The engine has marked it.
    std::function<void(Self&, qint64 row)> RowFailed;
    // Claims the next row for connection id from the session's queue, without a walk over its
    // rows: the row is marked as the connection's and returned, and the connection's other
    // marks are freed. -1 when nothing is left for it.
    std::function<qint64(Self&, qint64 id)> ClaimNext;
    // The same, but the connection's own marks stay: it still holds the row whose page is out.
    // -1 when no row is free; nothing changes then.
    std::function<qint64(Self&, qint64 id)> ClaimFree;

    void Send_FileDownloadDone(qint64 row, const QString& type, const QString& file, qint64 bytes)
    {
        if (FileDownloadDone)
            FileDownloadDone(*this, row, type, file, bytes);
    }
    void Send_UpdateProgress(const QString& text)
    {
        if (UpdateProgress)
            UpdateProgress(*this, text);
    }
    void Send_NewURL(const QString& link, const QString& url, const QString& host, const QString& referer,
                     qint64 secure)
    {
        if (NewURL)
            NewURL(*this, link, url, host, referer, secure);
    }
    void Send_SelectionRelease(qint64 id, qint64 row)
    {
        if (SelectionRelease)
            SelectionRelease(*this, id, row);
    }
    void Send_Finish(const QString& message, const ferrovane::Picture& icon)
    {
        if (Finish)
            Finish(*this, message, icon);
    }
    void Send_UpdateListRow(qint64 row, qint64 column, const QString& text)
    {
        if (UpdateListRow)
            UpdateListRow(*this, row, column, text);
    }
    qint64 Send_GetListCount() { return GetListCount ? GetListCount(*this) : 0; }
    QString Send_GetListData(qint64 row, qint64 column)
    {
        return GetListData ? GetListData(*this, row, column) : QString();
    }
    void Send_UpdateDocumentIcon(const QString& type, const QString& file)
    {
        if (UpdateDocumentIcon)
            UpdateDocumentIcon(*this, type, file);
    }
    void Send_SetListRowPicture(qint64 row, const ferrovane::Picture& icon)
    {
        if (SetListRowPicture)
            SetListRowPicture(*this, row, icon);
    }
    qint64 Send_AddRowToList() { return AddRowToList ? AddRowToList(*this) : 0; }
    void Send_UpdateTotalDownloaded(qint64 bytes)
    {
        if (UpdateTotalDownloaded)
            UpdateTotalDownloaded(*this, bytes);
    }
    void Send_CancelDump()
    {
        if (CancelDump)
            CancelDump(*this);
    }
    void Send_IncrementErrorCount()
    {
        if (IncrementErrorCount)
            IncrementErrorCount(*this);
    }
    bool Send_isEmailDuplicate(const QString& email, const QString& url, const QString& title)
    {
        return isEmailDuplicate ? isEmailDuplicate(*this, email, url, title) : false;
    }
    bool Send_isURLDuplicate(const QString& url)
    {
        return isURLDuplicate ? isURLDuplicate(*this, url) : false;
    }
    void Send_FileDownloadError(qint64 row, qint64 code, const QString& text, qint64 retries)
    {
        if (FileDownloadError)
            FileDownloadError(*this, row, code, text, retries);
    }
    bool Send_isPaused() { return isPaused ? isPaused(*this) : false; }
    bool Send_isCancelled() { return isCancelled ? isCancelled(*this) : false; }
    void Send_UpdateSecure(bool secure)
    {
        if (UpdateSecure)
            UpdateSecure(*this, secure);
    }
    bool Send_isEmailValid(const QString& email, const QString& url, const QString& title, qint64 row)
    {
        return isEmailValid ? isEmailValid(*this, email, url, title, row) : false;
    }
    qint64 Send_CountRetry(qint64 row) { return CountRetry ? CountRetry(*this, row) : 0; }
    void Send_RowFailed(qint64 row)
    {
        if (RowFailed)
            RowFailed(*this, row);
    }
    qint64 Send_ClaimNext(qint64 id) { return ClaimNext ? ClaimNext(*this, id) : -1; }
    qint64 Send_ClaimFree(qint64 id) { return ClaimFree ? ClaimFree(*this, id) : -1; }
};
