// One update check on one connection, in three stages: the newest version's number, then (when
// the user takes the offer) the installer's address, then the installer itself, written into a
// file the user chooses. A completed download tells the user how to install it and quits; the
// file is never run. The checker lives on its own until its check has ended.
#pragma once

#include <QFile>
#include <QString>

#include "base/FolderItem.h"
#include "platform/HttpClient.h"

class cVersionChecker : public ferrovane::platform::HttpClient {
    Q_OBJECT
public:
    cVersionChecker();
    ~cVersionChecker() override;

    // Starts a check of product sku, named appName in the messages; a manual check shows the
    // progress window while it waits and reports every outcome, a silent one speaks only of a
    // newer version (and, once the user has taken the offer, of every failure).
    void Check(const QString& sku, const QString& appName, bool manual);
    // Begins with "http://" or "https://" (any case).
    static bool isValidURL(const QString& text);
    // The file the user chooses to save suggestedName as, from the Desktop folder; empty when
    // the user cancels.
    QString GetSaveFolder(const QString& suggestedName);

    qint64 stage() const { return mStage; }
    bool hasEnded() const { return m_ended; }
    // Checkers that exist: checks under way, and ended ones not yet released.
    static int liveCount();

protected:
    void Event_Error(const ferrovane::platform::HttpError& error) override;
    void Event_ContentReceived(const QString& url, qint64 httpStatus, const QByteArray& content) override;
    void Event_ReceivingProgressed(qint64 bytesReceived, qint64 bytesTotal, const QByteArray& chunk) override;

private:
    void VersionReceived(const QByteArray& body);
    void Offer(const QString& offered, const QString& running);
    void RequestInstallerURL();
    void InstallerURLReceived(const QByteArray& body);
    bool OpenDestination(const QString& chosen);
    void Redirected(const QByteArray& body);
    void DownloadCancelled();
    void DownloadComplete();
    // The body ended where the reply said it would: its length was known and reached.
    bool DownloadWhole() const;
    // The stop alert for data that cannot be used.
    void ShowCorruptData();
    // Logs a failure of the download and reports it as unusable data.
    void DownloadFailed(const QString& what);
    void CloseProgress();
    // Ends the check; the object goes once the event in progress has returned. A download
    // file still held is removed: it never became the installer.
    void End();

    QString mSKU;
    qint64 mStage = 0;
    QString mFileName;
    ferrovane::FolderItem mFile;
    QFile mOutputStream;
    QString mAppName;
    bool mManual = false;

    // The user took the offer: from then on failures are shown as in a manual check.
    bool m_accepted = false;
    bool m_ended = false;
    // The path the user chose in the save dialog.
    QString m_chosenPath;
    // What the failed-reply test needs of a streamed body.
    qint64 m_streamedBytes = 0;
    // The length the installer's reply announced; -1 when it announced none.
    qint64 m_announcedLength = -1;
    QByteArray m_streamedHead;
    bool m_streamedBlank = true;
};
