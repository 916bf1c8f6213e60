// The download: the destination file, the streamed body, redirects, cancel and completion.
// Only a successful reply's body is written, and it is finished only when it reached the length
// its reply made known; a download that fails takes its file with it. The finished file gets the
// installer's own name when that is free, never replacing another file.
#include "updates/cVersionChecker.h"

#include <QDir>
#include <QFileInfo>

#include "app/Main.h"
#include "base/Failure.h"
#include "base/TextUtils.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "updates/Dlg_Progress.h"
#include "updates/Quitter.h"
#include "updates/UpdateRules.h"

using namespace ferrovane;
using namespace ferrovane::updates;

namespace {
const QString kDownloadSuffix = QStringLiteral(".download");

// Any item of that name, a dangling link included.
bool itemExists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}
} // namespace

namespace {
// The first free name of the file while it downloads: a file left by an earlier download that
// broke off is never emptied nor in the way.
QString downloadName(const QString& chosen)
{
    constexpr int kMostTries = 100;
    for (int i = 1; i <= kMostTries; ++i) {
        const QString name = chosen + (i == 1 ? QString() : u'.' + QString::number(i)) + kDownloadSuffix;
        if (!itemExists(name))
            return name;
    }
    return {};
}
} // namespace

bool cVersionChecker::OpenDestination(const QString& chosen)
{
    const QString downloading = downloadName(chosen);
    if (downloading.isEmpty()) {
        DownloadFailed(chosen + kDownloadSuffix + QStringLiteral(": no free name for the download"));
        return false;
    }
    mOutputStream.setFileName(chosen);
    if (!mOutputStream.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        DownloadFailed(chosen + QStringLiteral(": ") + mOutputStream.errorString());
        return false;
    }
    // The stream goes on writing into the file under its new name.
    QFile renamer(chosen);
    if (!renamer.rename(downloading)) {
        const QString reason = renamer.errorString();
        mOutputStream.close();
        QFile::remove(chosen);
        DownloadFailed(chosen + QStringLiteral(": ") + reason);
        return false;
    }
    m_chosenPath = chosen;
    mFile = FolderItem(downloading);
    return true;
}

void cVersionChecker::Event_ReceivingProgressed(qint64 bytesReceived, qint64 bytesTotal,
                                                const QByteArray& chunk)
{
    if (m_ended || mStage != 2)
        return;
    auto& progress = Dlg_Progress();
    if (progress.isCancelled) {
        DownloadCancelled();
        return;
    }
    // Without a length the bar cannot show a share: it shows that work goes on.
    if (bytesTotal <= 0)
        progress.ProgressBar1()->setBarMaximum(0);
    progress.UpdateStatus(kCheckForUpdates::kStatusDownloadingNewVersion(), bytesTotal, bytesReceived);
    if (mOutputStream.write(chunk) != chunk.size()) {
        Disconnect();
        DownloadFailed(mFile.path() + QStringLiteral(": ") + mOutputStream.errorString());
        return;
    }
    m_streamedBytes = bytesReceived;
    m_announcedLength = bytesTotal;
    if (m_streamedHead.size() < 8)
        m_streamedHead += chunk.left(8 - m_streamedHead.size());
    if (m_streamedBlank && !chunk.trimmed().isEmpty())
        m_streamedBlank = false;
}

void cVersionChecker::Redirected(const QByteArray& body)
{
    if (class Dlg_Progress* progress = Dlg_Progress::openWindow(); progress && progress->isCancelled) {
        DownloadCancelled();
        return;
    }
    const QString target = redirectTarget(ResponseHeader("Location"), body);
    if (!isValidURL(target) || !isSecureURL(target)) {
        CloseProgress();
        ShowCorruptData();
        End();
        return;
    }
    mOutputStream.close();
    mOutputStream.setFileName(mFile.path());
    if (!mOutputStream.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        DownloadFailed(mFile.path() + QStringLiteral(": ") + mOutputStream.errorString());
        return;
    }
    m_streamedBytes = 0;
    m_announcedLength = -1;
    m_streamedHead.clear();
    m_streamedBlank = true;
    Send(QStringLiteral("GET"), target, 60);
}

void cVersionChecker::DownloadCancelled()
{
    Disconnect();
    CloseProgress();
    End();
}

bool cVersionChecker::DownloadWhole() const
{
    if (!ResponseLengthKnown())
        return false;
    return m_announcedLength < 0 || m_streamedBytes == m_announcedLength;
}

void cVersionChecker::DownloadComplete()
{
    CloseProgress();
    const bool flushed = mOutputStream.flush();
    mOutputStream.close();
    if (!flushed || mOutputStream.error() != QFileDevice::NoError) {
        DownloadFailed(mFile.path() + QStringLiteral(": ") + mOutputStream.errorString());
        return;
    }
    // The installer's own name when it is usable and free, else the name the user chose.
    const QString folder = QFileInfo(m_chosenPath).absolutePath();
    QStringList names;
    if (const QString own = plainFileName(mFileName); !own.isEmpty())
        names << QDir(folder).filePath(own);
    names << m_chosenPath;
    QString reason = QStringLiteral("the file exists");
    bool renamed = false;
    for (const QString& name : std::as_const(names)) {
        if (itemExists(name))
            continue;
        QFile file(mFile.path());
        if (file.rename(name)) {
            renamed = true;
            break;
        }
        reason = file.errorString();
    }
    if (!renamed) {
        // The installer is whole: it stays under its download name.
        const QString kept = mFile.path();
        mFile = FolderItem();
        DownloadFailed(kept + QStringLiteral(": ") + reason);
        return;
    }
    mFile = FolderItem();
    moToolbox::Interface_ShowAlert(
        0, GenericStrings::kWarning(),
        text::replaceFirst(kCheckForUpdates::kDownloadSuccessful(), u"%1", mAppName),
        text::replaceFirst(kCheckForUpdates::kDownloadSuccessfulComment(), u"%1", mAppName),
        kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, false);
    End();
    quitter().quit(0);
}

void cVersionChecker::DownloadFailed(const QString& what)
{
    CloseProgress();
    if (mOutputStream.isOpen())
        mOutputStream.close();
    App().Log_Exception(placeText("cVersionChecker", "Download", false),
                        QStringLiteral("IO Exception: ") + what);
    ShowCorruptData();
    End();
}
