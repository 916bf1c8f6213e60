/*
 * Turns a crawl's counts, bytes and ticks into texts, colours and bar states. Nothing is
 * remembered between calls, so the progress bar moves only forward if the caller passes back the
 * state it was last given.
 */
#include "crawl/CrawlFigures.h"

#include <cmath>

#include "base/NumberFormat.h"

namespace ferrovane {

QString countText(qint64 n)
{
    return formatNumber(double(n), QStringLiteral("###,###,###"));
}

QString downloadCountText(qint64 finishedRows, qint64 queueRows)
{
    return countText(finishedRows) + QStringLiteral("/") + countText(queueRows);
}

QString generalStatusText(const QString& progressLine)
{
    QString status;
    if (const qsizetype slash = progressLine.lastIndexOf(u'/'); slash >= 0)
        status = progressLine.mid(slash + 1).trimmed();
    return status.isEmpty() ? QStringLiteral("/") : status;
}

uint32_t validCountColour(qint64 validAddresses)
{
    return validAddresses > 0 ? kBlue : kBlack;
}

uint32_t alertCountColour(qint64 count)
{
    return count >= 1 ? kRed : kBlack;
}

QString errorCountText(qint64 errors)
{
    return QString::number(errors);
}

ProgressBarState nextProgressBar(ProgressBarState shown, qint64 finishedRows, qint64 queueRows)
{
    if (queueRows <= 0)
        return {shown.value, 0};
    const qint64 percent = qint64(std::floor(double(finishedRows) / double(queueRows) * 100.0));
    // With 33 shown, 2 of 6 rows gives 33 again, so the maximum drops to 0 while 33 stays as the
    // mark to beat, also when new rows lower the share.
    if (percent > shown.value)
        return {percent, 100};
    return {shown.value, 0};
}

BufferFigure bufferFigure(qint64 bytes)
{
    if (bytes < 1024)
        return {formatNumber(double(bytes), QStringLiteral("###,###,###")), SizeUnit::Bytes};
    // Whole kilobytes are compared: 1,023,999 bytes count as 999 and stay here, 1,024,000 already
    // go on to megabytes, as about 0.98.
    if (bytes < 1048576 && bytes / 1024 < 1000)
        return {formatNumber(double(bytes) / 1024.0, QStringLiteral("###,###,###.0")), SizeUnit::KBytes};
    return {formatNumber(double(bytes) / 1048576.0, QStringLiteral("###,###,###.0")), SizeUnit::MBytes};
}

double elapsedSeconds(qint64 startTicks, qint64 stopTicks)
{
    return double(stopTicks - startTicks) / 60.0;
}

QString elapsedText(double seconds)
{
    return QString::number(std::llround(seconds));
}

std::optional<QString> rateText(qint64 totalBytes, double seconds)
{
    // Equal start and stop ticks give exactly 0, so an exact comparison is enough to prevent a
    // division by zero.
    if (seconds == 0)
        return std::nullopt;
    return formatNumber(double(totalBytes) / seconds / 1024.0, QStringLiteral("###,###.#0"));
}

} // namespace ferrovane
