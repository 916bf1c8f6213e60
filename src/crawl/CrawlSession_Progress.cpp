// The crawl's figures: the connection and general status lines, the finished-rows counter, the
// address counters, the error count, the document picture and the padlock, the progress bar and
// the time, rate and buffer figures.
#include "crawl/CrawlSession.h"

#include "base/Failure.h"
#include "crawl/QueueModel.h"
#include "engine/HTTP_Socket.h"
#include "text/Catalogue.h"

#include <QTimer>

using ferrovane::CrawlPicture;
using ferrovane::CrawlState;
using ferrovane::CrawlText;

namespace {
// About the pace of a shown frame: texts changing faster than this are not read anyway.
constexpr int kProgressFrameMs = 50;
} // namespace

// Called at the end of a progress report and again in the finish step. The waiting report goes
// first, so older figures cannot follow newer ones. When the call comes from a report being
// published, that report has already left the waiting slot and is not shown twice.
void CrawlSession::showAddressCounters()
{
    flushProgress();
    // The lists and their counters agree whenever the counters are shown.
    flushFiledAddresses();
    emit addressCountsChanged();
}

void CrawlSession::publishText(CrawlText which, const QString& text)
{
    // A waiting report is older than this text; published afterwards, it could overwrite the text
    // with a stale line.
    flushProgress();
    m_published[std::size_t(which)] = text;
    // The text may come from outside the progress report, so the remembered pair no longer vouches
    // for what is shown. With -1, -1 in its place the next report builds the count text again.
    if (which == CrawlText::DownloadCount)
        m_countShown = {-1, -1};
    if (which == CrawlText::BufferValue || which == CrawlText::Elapsed || which == CrawlText::Rate)
        m_rateInputs = {-1, -1, -1};
    emit textChanged(which, text);
}

// Raises the signal only when the text differs from the one last published, whereas publishText
// raises it for an unchanged text too.
void CrawlSession::publishFigure(CrawlText which, const QString& text)
{
    if (text != m_published[std::size_t(which)])
        publishText(which, text);
}

void CrawlSession::publishBar(bool visible)
{
    flushProgress();
    m_barVisible = visible;
    emit progressBarChanged(visible, m_bar);
}

// Takes the figures when the report arrives, not when it is shown. While running, the first report
// of a frame is published at once and later ones overwrite each other in the waiting slot. With
// reports at 0, 10 and 30 ms, the first shows at 0, the second is dropped and the third shows at
// about 50 ms, or sooner if another text is published.
void CrawlSession::InterfaceHandler_UpdateProgress(HTTP_InterfaceHandler&, const QString& text)
{
    ferrovane::guarded(QStringLiteral("[InterfaceHandler] UpdateProgress (method)"), [&] {
        // Ticks are sixtieths of a second: 1,500 ms give 90.
        StopChrono = ferrovane::crawlcontrol::ticksNow();
        qint64 buffered = 0;
        // The setting can differ from the size of the pool that was built, so the smaller bound
        // keeps the index inside it. Dropped connections leave empty slots, which are skipped.
        for (int i = 0; i <= std::min<qint64>(Prefs_Connections, HTTPSocket.upperBound()); ++i)
            if (const std::shared_ptr<HTTP_Socket>& s = HTTPSocket.at(i))
                buffered += s->BufferedBytes();
        ProgressReport report{text, !m_notice.isEmpty(), {TotalFilesDumped, m_queue->count()},
                              {buffered, StopChrono, TotalDownloaded}};
        if (m_state != CrawlState::Running) {
            publishProgress(report);
            return;
        }
        if (m_progressShownInFrame) {
            m_progressWaiting = std::move(report);
            return;
        }
        if (!m_progressFrame) {
            m_progressFrame = new QTimer(this);
            m_progressFrame->setSingleShot(true);
            m_progressFrame->setInterval(kProgressFrameMs);
            connect(m_progressFrame, &QTimer::timeout, this, [this] {
                // The frame ends before the waiting report is published, and that report opens no
                // new one: the next to arrive is shown at once.
                m_progressShownInFrame = false;
                flushProgress();
            });
        }
        m_progressShownInFrame = true;
        // A state change clears the flag but leaves the timer running; starting it again gives the
        // new frame its full length.
        m_progressFrame->start();
        publishProgress(report);
    });
}

void CrawlSession::flushProgress()
{
    // The slot is emptied before publishing. publishText calls back into this method, and a report
    // still in the slot would be published again without end.
    if (m_progressWaiting)
        publishProgress(*std::exchange(m_progressWaiting, std::nullopt));
}

void CrawlSession::publishProgress(const ProgressReport& report)
{
    publishText(CrawlText::ConnectionStatus, report.text);
    if (report.count != m_countShown) {
        publishFigure(CrawlText::DownloadCount, ferrovane::downloadCountText(report.count.first, report.count.second));
        // Stored after publishing, because publishText resets the pair when the count text
        // changes.
        m_countShown = report.count;
    }
    // While a notice stood when the report was made, the general status line is left alone.
    if (!report.noticeShown)
        publishText(CrawlText::GeneralStatus, ferrovane::generalStatusText(report.text));
    publishRateData(report.rateInputs);
    showAddressCounters();
}

void CrawlSession::InterfaceHandler_UpdateTotalDownloaded(HTTP_InterfaceHandler&, qint64 bytes)
{
    TotalDownloaded += bytes;
}

void CrawlSession::InterfaceHandler_IncrementErrorCount(HTTP_InterfaceHandler&)
{
    // Errors bypass the frame pacing and are shown at once, after a waiting report.
    HTTP_Errors += 1;
    publishText(CrawlText::Errors, ferrovane::errorCountText(HTTP_Errors));
}

void CrawlSession::InterfaceHandler_UpdateDocumentIcon(HTTP_InterfaceHandler&, const QString& type,
                                                       const QString& file)
{
    emit pictureChanged(CrawlPicture::Document, documentPicture(type, file));
}

void CrawlSession::InterfaceHandler_UpdateSecure(HTTP_InterfaceHandler&, bool secure)
{
    emit pictureChanged(CrawlPicture::Secure,
                        secure ? picture(QStringLiteral("Icon_Locked_Grey")) : QPixmap());
}

void CrawlSession::Interface_UpdateProgressBar()
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] UpdateProgressBar (method)"), [this] {
        const ferrovane::ProgressBarState next = ferrovane::nextProgressBar(m_bar, TotalFilesDumped,
                                                                            m_queue->count());
        // An unchanged bar raises no signal. A changed one keeps the visibility last published.
        if (next == m_bar)
            return;
        m_bar = next;
        publishBar(m_barVisible);
    });
}

// The inputs are, in order, buffered bytes, the tick of the report and total bytes downloaded. As
// the tick is among them, only reports within the same sixtieth of a second can be skipped as
// equal.
void CrawlSession::publishRateData(const std::array<qint64, 3>& inputs)
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] UpdateRateData (method)"), [&] {
        // A request reports its progress several times in a row with nothing changed between.
        if (inputs == m_rateInputs)
            return;
        const ferrovane::BufferFigure figure = ferrovane::bufferFigure(inputs[0]);
        publishFigure(CrawlText::BufferValue, figure.value);
        switch (figure.unit) {
        case ferrovane::SizeUnit::Bytes:
            publishFigure(CrawlText::BufferUnit, GenericStrings::kBytes());
            break;
        case ferrovane::SizeUnit::KBytes:
            publishFigure(CrawlText::BufferUnit, GenericStrings::kKBytes());
            break;
        case ferrovane::SizeUnit::MBytes:
            publishFigure(CrawlText::BufferUnit, GenericStrings::kMBytes());
            break;
        }
        Tiempo = ferrovane::elapsedSeconds(StartChrono, inputs[1]);
        publishFigure(CrawlText::Elapsed, ferrovane::elapsedText(Tiempo));
        // Without a rate to show, the previous rate text stays.
        if (const std::optional<QString> rate = ferrovane::rateText(inputs[2], Tiempo))
            publishFigure(CrawlText::Rate, *rate);
        // Has to come last: publishing a changed buffer, time or rate text resets these inputs.
        m_rateInputs = inputs;
    });
}
