// The crawl's figures on screen: the connection and general status lines, the finished-rows
// counter, the address counters and their colours, the error count, the document icon and the
// padlock, the progress bar and the time, rate and buffer figures of the bottom strip.
#include "crawl/CrawlControl.h"

#include <QLabel>
#include <QProgressBar>

#include "app/Main.h"
#include "app/Pictures.h"
#include "base/Failure.h"
#include "crawl/QueueModel.h"
#include "engine/HTTP_Socket.h"
#include "platform/widgets/Canvas.h"
#include "text/Catalogue.h"

using ferrovane::crawlcontrol::setTextIfChanged;

namespace {

// A label that already shows the colour keeps its palette untouched, so the frequent progress
// reports mostly cost a comparison and no palette change on the widget.
void setColourIfChanged(QLabel* label, uint32_t rgb)
{
    const QColor colour(QRgb(0xFF000000u | rgb));
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// Text and colour of a counter are worked out from the same figure in one pass, so a label is not
// left with a new number in the colour of the old one.
void ferrovane::crawlcontrol::showAddressCounters(Dlg_Dumper& w)
{
    setTextIfChanged(w.ST_GoodMails(), countText(w.Progress_Good));
    setTextIfChanged(w.ST_Duplicates(), countText(w.Progress_Dup));
    setTextIfChanged(w.ST_BadMails(), countText(w.Progress_Bad));
    setColourIfChanged(w.ST_GoodMails(), validCountColour(w.Progress_Good));
    setColourIfChanged(w.ST_Duplicates(), alertCountColour(w.Progress_Dup));
    setColourIfChanged(w.ST_BadMails(), alertCountColour(w.Progress_Bad));
}

void Dlg_Dumper::InterfaceHandler_UpdateProgress(HTTP_InterfaceHandler&, const QString& text)
{
    ferrovane::guarded(QStringLiteral("[InterfaceHandler] UpdateProgress (method)"), [&] {
        setTextIfChanged(m_ST_ConnectionStatus, text);
        setTextIfChanged(m_ST_DownloadCount, ferrovane::downloadCountText(TotalFilesDumped, m_queue->count()));
        // A notice, such as the one Dump_Start sets when the start addresses were cut short, holds
        // the general status line. While it stands, the reported text shows in the connection
        // status only.
        if (crawlControl().notice.isEmpty())
            setTextIfChanged(m_ST_GeneralStatus, ferrovane::generalStatusText(text));
        Interface_UpdateRateData();
        ferrovane::crawlcontrol::showAddressCounters(*this);
    });
}

void Dlg_Dumper::InterfaceHandler_UpdateTotalDownloaded(HTTP_InterfaceHandler&, qint64 bytes)
{
    // Only the sum changes here. Interface_UpdateRateData turns it into a rate at its next call,
    // and Dump_Start sets it back to 0 on a fresh start but not on a resume.
    TotalDownloaded += bytes;
}

void Dlg_Dumper::InterfaceHandler_IncrementErrorCount(HTTP_InterfaceHandler&)
{
    HTTP_Errors += 1;
    setTextIfChanged(m_ED_Errors, ferrovane::errorCountText(HTTP_Errors));
}

void Dlg_Dumper::InterfaceHandler_UpdateDocumentIcon(HTTP_InterfaceHandler&, const QString& type, const QString& file)
{
    m_Canvas1->setBackdrop(crawlControl().fileIcon(type, file, 0, 0, 16).pixmap(16, 16));
}

void Dlg_Dumper::InterfaceHandler_UpdateSecure(HTTP_InterfaceHandler&, bool secure)
{
    m_CV_Secure->setBackdrop(secure ? Icon_Locked_Grey() : QPixmap());
}

void Dlg_Dumper::Interface_UpdateProgressBar()
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] UpdateProgressBar (method)"), [this] {
        CrawlControl& control = crawlControl();
        // control.bar is the state last given to the widget, and Dump_Start sets both to 0
        // together. An equal state returns early, so the widget must not be changed without
        // changing control.bar too.
        const ferrovane::ProgressBarState next = ferrovane::nextProgressBar(control.bar, TotalFilesDumped, m_queue->count());
        if (next == control.bar)
            return;
        control.bar = next;
        if (next.maximum == 0) {
            // QProgressBar shows a busy indicator instead of a share when its minimum and maximum
            // are both 0.
            m_ProgressBar1->setRange(0, 0);
        } else {
            // The range goes first because QProgressBar ignores a value outside its range: with a
            // range still ending at 10, a value of 12 would be dropped.
            m_ProgressBar1->setRange(0, int(next.maximum));
            m_ProgressBar1->setValue(int(next.value));
        }
    });
}

void Dlg_Dumper::Interface_UpdateRateData()
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] UpdateRateData (method)"), [this] {
        StopChrono = ferrovane::crawlcontrol::ticksNow();
        qint64 buffered = 0;
        // Both ends are included, since connection 0 counts besides the further ones: with
        // Prefs_Connections at 4, slots 0 to 4 are summed if the pool reaches that far. Empty
        // slots are passed over.
        for (int i = 0; i <= std::min<qint64>(Prefs_Connections, HTTPSocket.upperBound()); ++i)
            if (const std::shared_ptr<HTTP_Socket>& s = HTTPSocket.at(i))
                buffered += s->HTTP_Buffer.size();
        const ferrovane::BufferFigure figure = ferrovane::bufferFigure(buffered);
        setTextIfChanged(m_StaticCurrentRate, figure.value);
        switch (figure.unit) {
        case ferrovane::SizeUnit::Bytes: setTextIfChanged(m_StaticText5, GenericStrings::kBytes()); break;
        case ferrovane::SizeUnit::KBytes: setTextIfChanged(m_StaticText5, GenericStrings::kKBytes()); break;
        case ferrovane::SizeUnit::MBytes: setTextIfChanged(m_StaticText5, GenericStrings::kMBytes()); break;
        }
        // Tiempo has to be fresh before rateText divides the downloaded bytes over it. When
        // rateText gives no value, the label keeps the rate it showed before.
        Tiempo = ferrovane::elapsedSeconds(StartChrono, StopChrono);
        setTextIfChanged(m_StaticTiempo, ferrovane::elapsedText(Tiempo));
        if (const std::optional<QString> rate = ferrovane::rateText(TotalDownloaded, Tiempo))
            setTextIfChanged(m_StaticRate, *rate);
    });
}
