// The check: the version request, the offer and the installer-address request, and the
// reports of failed replies and connections.
#include "updates/cVersionChecker.h"

#include <QFileInfo>
#include <QLabel>

#include "app/Main.h"
#include "base/TextUtils.h"
#include "platform/Folders.h"
#include "platform/ServiceUrl.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "updates/Dlg_Progress.h"
#include "updates/Dlg_VersionHistory.h"
#include "platform/widgets/SaveDialog.h"
#include "updates/ServiceTrust.h"
#include "updates/UpdateRules.h"

using namespace ferrovane;
using namespace ferrovane::updates;

namespace {
// Redirected passes a literal 60 of its own for the redirected request, so a change here does not
// reach it.
constexpr qint64 kTimeoutSeconds = 60;
const char* const kUserAgent =
    "Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_6_2; en-us) AppleWebKit/531.21.8 "
    "(KHTML, like Gecko) Version/4.0.4 Safari/531.21.10";
const QString kOs = QStringLiteral("mac");
const QString kMaker = QStringLiteral("Talvenor");
// A plain int without a lock, so checkers must be created and destroyed on one thread.
int g_liveCount = 0;
} // namespace

cVersionChecker::cVersionChecker()
{
    ++g_liveCount;
}

cVersionChecker::~cVersionChecker()
{
    --g_liveCount;
}

int cVersionChecker::liveCount()
{
    return g_liveCount;
}

bool cVersionChecker::isValidURL(const QString& text)
{
    return isWebURL(text);
}

// One object serves one check: m_ended is never cleared, and once it is set, replies, chunks and
// errors are ignored. The object must come from new, because End releases it with deleteLater.
void cVersionChecker::Check(const QString& sku, const QString& appName, bool manual)
{
    mAppName = appName;
    mSKU = sku;
    mManual = manual;
    mStage = 0;
    // Without a service address there is nobody to ask: a check made by hand says so, not that
    // the Internet connection failed.
    if (!platform::serviceAddressKnown()) {
        if (mManual)
            moToolbox::Interface_ShowAlert(
                1, kCheckForUpdates::kSoftwareUpdate(),
                text::replaceFirst(kCheckForUpdates::kErrorNoService(), u"%1", mAppName),
                kCheckForUpdates::kErrorNoServiceComment(), kStandardButtons::kOkBtn(), QString(), QString(),
                false, false, nullptr, false);
        End();
        return;
    }
    // For the SKU abc the query becomes ?sku=abc&os=mac; the os part is appended after the
    // placeholder has been filled.
    const QString url = fillQueryValue(
                            normaliseTemplate(serviceAddress(QStringLiteral("/pads/getversion.php?sku=%1"))),
                            u"%1", mSKU)
                        + QStringLiteral("&os=") + kOs;
    if (mManual) {
        auto& progress = Dlg_Progress();
        progress.show();
        progress.ST_Status()->setText(kCheckForUpdates::kCheckingForUpdates());
        progress.ShowCancelButton(true);
    }
    SetRequestHeader("User-Agent", kUserAgent);
    setExtraCaCertificates(serviceTrust().extraAuthorities());
    Send(QStringLiteral("GET"), url, kTimeoutSeconds);
}

QString cVersionChecker::GetSaveFolder(const QString& suggestedName)
{
    QString folder = platform::folders().desktop();
    // A Desktop that is missing or is not a folder gives way to the home folder as the starting
    // place.
    if (!QFileInfo(folder).isDir())
        folder = platform::folders().home();
    return saveDialog().chooseFile(folder, suggestedName, kStandardButtons::kSaveBtn(),
                                   kStandardButtons::kSaveAsBtn());
}

// Replies of all three stages arrive here. Failed ones are dealt with first; then mStage, which is
// set before the request goes out, picks the handler.
void cVersionChecker::Event_ContentReceived(const QString&, qint64 httpStatus, const QByteArray& content)
{
    if (m_ended)
        return;
    // A redirect in stage 2 does not count as streamed, so isFailedReply judges it and it can
    // still reach Redirected below.
    const bool streamed = mStage == 2 && httpStatus >= 200 && httpStatus <= 299;
    // A streamed body was not kept: the test uses what was seen of it.
    const bool streamedError = m_streamedBytes == 5
                               && m_streamedHead.compare("ERROR", Qt::CaseInsensitive) == 0;
    // A streamed body fails when it is empty, holds only white space, or is exactly the five
    // letters ERROR in any case. "ERROR 12" has eight bytes and passes this test.
    const bool failed = streamed ? m_streamedBlank || streamedError : isFailedReply(httpStatus, content);
    if (failed) {
        // A silent check whose offer has not been taken ends here without a word.
        if (mManual || m_accepted) {
            CloseProgress();
            ShowCorruptData();
        }
        End();
        return;
    }
    switch (mStage) {
    case 0:
        VersionReceived(content);
        break;
    case 1:
        InstallerURLReceived(content);
        break;
    case 2:
        // If 1000 bytes were announced and 900 came, DownloadWhole is false and the download is
        // reported as failed. A redirect stays in stage 2 and sends the next request from there.
        if (httpStatus >= 300 && httpStatus <= 399)
            Redirected(content);
        else if (streamed && DownloadWhole())
            DownloadComplete();
        else if (streamed)
            DownloadFailed(mFile.path()
                           + QStringLiteral(": the reply ended without reaching a known length"));
        break;
    default:
        break;
    }
}

void cVersionChecker::VersionReceived(const QByteArray& body)
{
    if (mManual) {
        // The flag is read before the window closes. During the version request a cancel takes
        // effect only here, once the reply is in.
        const bool cancelled = Dlg_Progress().isCancelled;
        Dlg_Progress().close();
        if (cancelled) {
            End();
            return;
        }
    }
    const QString offered = QString::fromUtf8(body);
    const QString running = versionText(App().AppVersion);
    if (isUpToDate(App().AppVersion, parseVersion(offered))) {
        if (mManual)
            moToolbox::Interface_ShowAlert(
                0, GenericStrings::kCaution(),
                text::replaceFirst(kCheckForUpdates::kVersionUpToDate(), u"%1", mAppName),
                text::replaceFirst(kCheckForUpdates::kVersionUpToDateCommentShort(), u"%1", mAppName),
                kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, false);
        End();
        return;
    }
    Offer(offered, running);
}

void cVersionChecker::Offer(const QString& offered, const QString& running)
{
    const QString message = text::fillPlaceholders(kCheckForUpdates::kFreeUpgradeAvailable(), offered,
                                                   running);
    // Answer 1 goes on to the installer's address, answer 2 shows the version history and then
    // asks the same question again, and any other answer ends the check.
    for (;;) {
        const qint64 answer = moToolbox::Interface_ShowAlert(
            3, GenericStrings::kCaution(), message, QString(), kStandardButtons::kDownloadBtn(),
            kStandardButtons::kNotYetBtn(), kStandardButtons::kWhatsNewBtn(), true, true, nullptr, false);
        if (answer == 1) {
            RequestInstallerURL();
            return;
        }
        if (answer != 2)
            break;
        auto* news = new Dlg_VersionHistory(kStandardButtons::kWhatsNewBtn(), mSKU, running, offered);
        news->exec();
    }
    End();
}

void cVersionChecker::RequestInstallerURL()
{
    // From here on a silent check reports failed replies too, so this is set before the request
    // goes out.
    m_accepted = true;
    QString url = normaliseTemplate(
        serviceAddress(QStringLiteral("/pads/download.php?sku=%1&lang=%2&os=%3")));
    url = fillQueryValue(url, u"%1", mSKU);
    url = fillQueryValue(url, u"%2", Version::kLanguageCode());
    url = fillQueryValue(url, u"%3", kOs);
    mStage = 1;
    Send(QStringLiteral("GET"), url, kTimeoutSeconds);
}

void cVersionChecker::InstallerURLReceived(const QByteArray& body)
{
    const QString installer = QString::fromUtf8(body);
    // Both tests must pass before a file is opened. No progress window needs closing here: a
    // manual check's window was closed in VersionReceived, and a silent check has not opened one.
    if (!isValidURL(installer) || !isSecureURL(installer)) {
        ShowCorruptData();
        End();
        return;
    }
    // The stage moves on before the save dialog opens. The block below keeps its window reference
    // from being used after that dialog.
    mStage = 2;
    {
        auto& progress = Dlg_Progress();
        progress.show();
        progress.ShowCancelButton(true);
        progress.setWindowTitle(text::replaceFirst(kCheckForUpdates::kUpdateTitle(), u"%1", mAppName));
        progress.ST_Status()->setText(kCheckForUpdates::kStatusDownloadingNewVersion());
    }
    mFileName = fileNameOfURL(installer);
    // Only the suggestion is reduced to a plain name; mFileName keeps the name from the address,
    // and DownloadComplete reduces it again when it renames the file.
    const QString chosen = GetSaveFolder(plainFileName(mFileName));
    if (chosen.isEmpty()) {
        CloseProgress();
        End();
        return;
    }
    // On failure OpenDestination has already shown the alert and ended the check through
    // DownloadFailed.
    if (!OpenDestination(chosen))
        return;
    // The save dialog ran an event loop: the window may be a new one by now.
    auto& progress = Dlg_Progress();
    progress.ProgressBar1()->setBarValue(0);
    progress.ProgressBar1()->setBarMaximum(100);
    // These four describe one reply's body, so Redirected resets them as well. m_streamedBlank
    // starts true so that a reply without any body counts as failed.
    m_streamedBytes = 0;
    m_announcedLength = -1;
    m_streamedHead.clear();
    m_streamedBlank = true;
    // Chunks are written to the file as they arrive in Event_ReceivingProgressed, so the
    // destination must be open before this request is sent.
    setStreamsBody(true);
    Send(QStringLiteral("GET"), installer, kTimeoutSeconds);
}

void cVersionChecker::Event_Error(const platform::HttpError& error)
{
    if (m_ended)
        return;
    // A stage above 0 means the user took the offer, so the error is shown even when the check
    // began silently.
    if (mManual || mStage > 0) {
        CloseProgress();
        moToolbox::Interface_ShowAlert(
            2, GenericStrings::kError(),
            text::replaceFirst(kCheckForUpdates::kErrorContactingServer(), u"%1", kMaker),
            GenericStrings::kError() + QStringLiteral(" #") + QString::number(error.ErrorNumber),
            kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
    }
    End();
}

void cVersionChecker::ShowCorruptData()
{
    moToolbox::Interface_ShowAlert(2, GenericStrings::kError(), kCheckForUpdates::kErrorCorruptData(),
                                   QString(), kStandardButtons::kOkBtn(), QString(), QString(), false, false,
                                   nullptr, true);
}

void cVersionChecker::CloseProgress()
{
    // The word class is needed because the function Dlg_Progress hides the type of the same name.
    // Asking for the open window avoids bringing one up just to close it.
    if (class Dlg_Progress* progress = Dlg_Progress::openWindow())
        progress->close();
}

void cVersionChecker::End()
{
    if (m_ended)
        return;
    // Set before Disconnect, so that an event raised while the connection closes finds the check
    // already ended.
    m_ended = true;
    Disconnect();
    if (mOutputStream.isOpen())
        mOutputStream.close();
    // The stream is closed before its file is removed. DownloadComplete empties mFile first, so a
    // finished installer is kept.
    if (!mFile.isNil()) {
        QFile::remove(mFile.path());
        mFile = FolderItem();
    }
    // End runs inside the object's own event handlers, which still return through it, so deletion
    // waits for the event loop.
    deleteLater();
}
