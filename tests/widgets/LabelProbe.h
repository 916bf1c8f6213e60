// Test helpers for the HTML label: a text facility with fixed, easily summed metrics that draws
// every glyph as a filled box and logs what it drew, and a label whose scale factor and inner
// steps the tests can reach.
#pragma once

#include <QPainter>
#include <QString>
#include <vector>

#include "widgets/TextFacility.h"
#include "widgets/VedudizaHTMLLabel.h"

namespace ferrovane::testing {

// Advance: half the size (bold adds 1); line height 1.25 × size; ascent the size. A glyph is a
// box from its top to its baseline; an underline is a one-pixel line under the baseline.
class FakeTextFacility : public widgets::TextFacility {
public:
    struct Drawn {
        QString text;
        double x;
        double baseline;
        widgets::CharStyle style;
    };

    static double advanceFor(const widgets::CharStyle& s) { return s.size / 2.0 + (s.bold ? 1 : 0); }

    double textWidth(const widgets::CharStyle& style, QStringView text) override
    {
        measured.push_back(style);
        return advanceFor(style) * double(text.toString().toUcs4().size());
    }
    double textHeight(const widgets::CharStyle& style) override { return style.size * 1.25; }
    double ascent(const widgets::CharStyle& style) override { return style.size; }
    void drawText(QPainter& painter, const widgets::CharStyle& style, QStringView text, double x,
                  double baseline) override
    {
        drawn.push_back({text.toString(), x, baseline, style});
        const double w = textWidth(style, text);
        painter.fillRect(QRectF(x, baseline - style.size, w, style.size), style.color);
        if (style.underline)
            painter.fillRect(QRectF(x, baseline, w, 1), style.color);
    }

    std::vector<Drawn> drawn;
    // The style of every width asked for, drawing's own included.
    std::vector<widgets::CharStyle> measured;
};

class LabelProbe : public VedudizaHTMLLabel {
public:
    explicit LabelProbe(double scale = 1.0, bool fakeText = true)
        : scale(scale)
    {
        if (fakeText) {
            auto f = std::make_unique<FakeTextFacility>();
            fake = f.get();
            setTextFacility(std::move(f));
        }
    }

    double ScaleFactor() const override { return scale; }

    using VedudizaHTMLLabel::DrawHTMLText;
    using VedudizaHTMLLabel::DrawHTMLTextRow;
    using VedudizaHTMLLabel::GetHTMLTextHeight;
    using VedudizaHTMLLabel::GetHTMLTextWidth;
    using VedudizaHTMLLabel::GetHTMLTextWidth2;
    using VedudizaHTMLLabel::GetLargest;
    using VedudizaHTMLLabel::LinkFromXY;
    using VedudizaHTMLLabel::Links;
    using VedudizaHTMLLabel::PrepText;
    using VedudizaHTMLLabel::renderPicture;
    using VedudizaHTMLLabel::WorkText;

    double scale;
    FakeTextFacility* fake = nullptr;
};

} // namespace ferrovane::testing
