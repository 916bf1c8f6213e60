// The text facility of the HTML label: the character style the markup gives, and the one place
// where a style becomes a font, metrics and drawn glyphs, so that measuring and drawing agree.
#pragma once

#include <memory>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringView>

class QPainter;

namespace ferrovane::widgets {

// The style of one drawn or measured character. size is in pixels of the row picture.
struct CharStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString face = QStringLiteral("System");
    float size = 12.0f;
    QColor color = QColor(0, 0, 0);
    bool operator==(const CharStyle&) const = default;
};

class TextFacility {
public:
    virtual ~TextFacility() = default;
    // The advance of text in style, in pixels.
    virtual double textWidth(const CharStyle& style, QStringView text) = 0;
    // The height of one line of text in style.
    virtual double textHeight(const CharStyle& style) = 0;
    virtual double ascent(const CharStyle& style) = 0;
    // Draws text with its left edge at x and its baseline at baseline, underlined in the style's
    // colour when asked.
    virtual void drawText(QPainter& painter, const CharStyle& style, QStringView text, double x,
                          double baseline) = 0;
};

// The facility over Qt's fonts. Sizes are pixels: every picture it measures on or draws into is a
// 72-dpi picture, where a point is a pixel. "System" and "SmallSystem", and a face that is not
// installed, resolve to the application's font family.
class QtTextFacility : public TextFacility {
public:
    QtTextFacility();
    double textWidth(const CharStyle& style, QStringView text) override;
    double textHeight(const CharStyle& style) override;
    double ascent(const CharStyle& style) override;
    void drawText(QPainter& painter, const CharStyle& style, QStringView text, double x,
                  double baseline) override;

    // The font a style resolves to.
    static QFont fontFor(const CharStyle& style);

private:
    struct Metrics;
    const Metrics& metricsFor(const CharStyle& style);

    QImage m_scratch;
    QHash<QString, std::shared_ptr<Metrics>> m_cache;
};

// A new picture for the label: alpha channel, every pixel transparent, 72 dpi. A null image when a
// side is 0 or less.
QImage newLabelPicture(int width, int height);

} // namespace ferrovane::widgets
