// Row drawing: one row into a transparent picture in device pixels, character by character, with
// the rectangles of the row's links recorded in Links.
#include "widgets/VedudizaHTMLLabel.h"

#include <cmath>

#include <QPainter>

#include "widgets/HtmlMarkup.h"

using namespace ferrovane::widgets::markup;
using ferrovane::widgets::CharStyle;

namespace {

// The link being drawn. Only a record with an href reaches Links.
struct OpenLink {
    VedudizaHTMLLabel::LinkRecord record;
    // Set once X1 is known, so that later characters of the same link do not move its left edge.
    bool hasStart = false;
    bool hasUrl = false;
};

} // namespace

// Measures the row to size the picture, then walks the markup once. Each character gets its style
// from the stack of open tags, is drawn at x, and moves x on by its own advance. Without a
// drawable size there is no picture, and no links are recorded.
std::optional<QImage> VedudizaHTMLLabel::DrawHTMLTextRow(const QString& text, double greatestWidth,
                                                         double unused1, double unused2, qint64 row)
{
    Q_UNUSED(unused1);
    Q_UNUSED(unused2);
    double width = GetHTMLTextWidth(text);
    if (width > greatestWidth)
        width = greatestWidth;
    const double height = GetHTMLTextHeight(text, width);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // Fractions are cut off: 10.9 becomes 10. A width of 0.6 passes the check above but becomes 0,
    // for which newLabelPicture returns a null image.
    QImage picture = ferrovane::widgets::newLabelPicture(int(std::trunc(width)), int(std::trunc(height)));
    if (picture.isNull())
        return std::nullopt;

    QPainter painter(&picture);
    const double scale = ScaleFactor();
    double x = 0;
    double y = 0;
    std::optional<OpenLink> link;
    // Before the first character, a line feed moves by the new surface's own font.
    CharStyle surface;
    // styleFor receives this for each character, so it has to bear running repeatedly for one
    // link: X1 is taken once, and the other values are simply written again.
    const auto applyLink = [&](const QString& entry, CharStyle& style) {
        if (!link)
            link.emplace();
        forEachAttribute(entry, Quotes::Both, [&](QStringView name, const QString& value) {
            if (!equalsIgnoringCase(name, QLatin1String("href")))
                return;
            style.color = mLinkColor;
            style.underline = true;
            if (!link->hasStart) {
                // x is in device pixels and the record in points: x = 30 at scale 2 stores 15.
                link->record.X1 = x / scale;
                link->hasStart = true;
            }
            // Both hold the top of the current line within the row, so the record leaves this
            // method without a height.
            link->record.Y1 = y / scale;
            link->record.Y2 = y / scale;
            link->record.URL = value;
            link->hasUrl = true;
            link->record.Row = row;
        });
    };
    QStringList stack;
    walkRow(
        text, ControlChars::Skip, stack,
        [&](QStringView ch) {
            const CharStyle style = styleFor(stack, scale, Quotes::Both, applyLink);
            // y is the top of the line and drawText wants a baseline, so the character's own
            // ascent is added. Characters of different sizes therefore line up at their tops.
            facility().drawText(painter, style, ch, x, y + facility().ascent(style));
            x += facility().textWidth(style, ch);
            surface = style;
            return true;
        },
        [&](const QString& name) {
            if (!name.startsWith(u'a', Qt::CaseInsensitive) || !link)
                return;
            // x stands just after the last character drawn, which is the link's right edge. A link
            // without characters never reached applyLink, so link is empty and nothing is
            // recorded.
            link->record.X2 = x / scale;
            if (link->hasUrl)
                Links.push_back(link->record);
            // Otherwise the next link in the row would find hasStart set and keep this one's X1.
            link.reset();
        },
        [&] {
            // surface holds the style of the last character drawn, so the step down follows that
            // character's font.
            y += facility().ascent(surface);
            x = 0;
            return true;
        },
        [] {});
    return picture;
}
