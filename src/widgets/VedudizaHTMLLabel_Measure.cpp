// Row measuring: the size in device pixels of the picture one row is drawn into.
#include "widgets/VedudizaHTMLLabel.h"

#include <algorithm>
#include <cmath>

#include "widgets/HtmlMarkup.h"

using namespace ferrovane::widgets::markup;

// Adds up the row character by character, asking for the style each time because the open tags on
// the stack decide it. The sum starts at 2, which is also the result for a row without characters.
double VedudizaHTMLLabel::GetHTMLTextWidth(const QString& text)
{
    const double scale = ScaleFactor();
    QStringList stack;
    double width = 2;
    walkRow(
        text, ControlChars::Skip, stack,
        [&](QStringView ch) {
            const ferrovane::widgets::CharStyle style = styleFor(stack, scale, Quotes::DoubleOnly);
            // Multiplies by the spacing: a character 8 wide at spacing 1.5 adds 12.
            width += facility().textWidth(style, ch) / 100 * (100 * mCharacterSpacing);
            return true;
        },
        [](const QString&) {}, [] { return false; }, [] {});
    return width;
}

// The tallest character sets the height; a row without characters has height 0. The width plays no
// part.
double VedudizaHTMLLabel::GetHTMLTextHeight(const QString& text, double width)
{
    Q_UNUSED(width);
    const double scale = ScaleFactor();
    QStringList stack;
    double height = 0;
    walkRow(
        text, ControlChars::Count, stack,
        [&](QStringView) {
            const double h = facility().textHeight(styleFor(stack, scale, Quotes::DoubleOnly));
            // The line spacing can only raise a row: a height of 20 becomes 30 at spacing 1.5 but
            // stays 20 at 0.8.
            height = std::max(height, std::max(h, h / 100 * (100 * mLineSpacing)));
            return true;
        },
        [](const QString&) {}, [] { return false; }, [] {});
    return height;
}

// Gives the width of the widest segment, or the limit as soon as one segment comes too close to
// it.
double VedudizaHTMLLabel::GetHTMLTextWidth2(const QString& text, double limit)
{
    const double scale = ScaleFactor();
    QStringList stack;
    QList<double> segments;
    double width = 0;
    bool reachedLimit = false;
    walkRow(
        text, ControlChars::EndSegment, stack,
        [&](QStringView ch) {
            const double t = facility().textWidth(styleFor(stack, scale, Quotes::Both), ch);
            // Keeps 5 pixels free: at limit 100, a segment of 90 and a character of 6 make 101, so
            // the limit is the result.
            if (width + t + 5 > limit) {
                reachedLimit = true;
                return false;
            }
            width += t;
            return true;
        },
        [](const QString&) {}, [] { return false; },
        [&] {
            segments.append(width + 1);
            width = 0;
        });
    if (reachedLimit)
        return limit;
    // The last segment has no control character to end it, so it is added here; an empty row
    // therefore measures 1.
    segments.append(width + 1);
    return double(GetLargest(segments));
}

// Returns the largest value without its fraction: 41.2 and 41.9 give 41. The search starts at 0,
// so an empty list or negative values give 0.
qint64 VedudizaHTMLLabel::GetLargest(const QList<double>& values)
{
    qint64 largest = 0;
    for (const double v : values)
        if (v > double(largest))
            largest = qint64(std::trunc(v));
    return largest;
}
