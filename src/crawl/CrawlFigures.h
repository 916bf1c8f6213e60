// The figures a crawl window shows while it crawls: the finished-rows counter, the general
// status taken from a progress line, the address counters' colours, the error count, the
// progress bar (which only moves forward and never divides by zero), the bytes held in the
// connections' buffers, the elapsed time and the average rate.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace ferrovane {

// "###,###,###": digits grouped by threes.
QString countText(qint64 n);

// Finished rows "/" queue rows, both grouped: "12/1,234".
QString downloadCountText(qint64 finishedRows, qint64 queueRows);

// The part of a progress line after its last "/", trimmed; "/" when that is empty or the line
// holds no "/".
QString generalStatusText(const QString& progressLine);

// Text colours as 0xRRGGBB: the valid count blue once above 0; the duplicate and bad counts red
// from 1 on; black otherwise.
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kRed = 0xFF0000;
uint32_t validCountColour(qint64 validAddresses);
uint32_t alertCountColour(qint64 count);

// The error counter: plain decimal, no grouping.
QString errorCountText(qint64 errors);

// The progress bar as the window keeps it (a maximum of 0 shows it indeterminate).
struct ProgressBarState {
    qint64 value = 0;
    qint64 maximum = 0;
    bool operator==(const ProgressBarState&) const = default;
};
// The share of finished rows in whole percent (floor); when it is above the value shown, the
// bar shows it of 100; otherwise, and with an empty queue, the bar turns indeterminate and keeps
// its value.
ProgressBarState nextProgressBar(ProgressBarState shown, qint64 finishedRows, qint64 queueRows);

enum class SizeUnit { Bytes, KBytes, MBytes };
struct BufferFigure {
    QString value;
    SizeUnit unit = SizeUnit::Bytes;
    bool operator==(const BufferFigure&) const = default;
};
// Below 1024 bytes in bytes; below 1000 × 1024 in kilobytes with one decimal; else megabytes.
BufferFigure bufferFigure(qint64 bytes);

// Elapsed seconds from ticks of 1/60 second.
double elapsedSeconds(qint64 startTicks, qint64 stopTicks);
// Whole seconds, rounded, digits only.
QString elapsedText(double seconds);
// Kilobytes per second, "###,###.#0"; nothing while no time has passed (the label keeps its text).
std::optional<QString> rateText(qint64 totalBytes, double seconds);

} // namespace ferrovane
