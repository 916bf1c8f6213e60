/*
 * Turns a character style into a Qt font and caches that font with its metrics; the width, height,
 * ascent and drawing calls all go through the cache. Metrics are taken against a 1 by 1 picture
 * from newLabelPicture, so they follow its 72 dpi and not the screen's resolution.
 */
#include "widgets/TextFacility.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace ferrovane::widgets {

namespace {

// 72 dots per inch.
constexpr int kDotsPerMeter = 2835;

QString systemFamily()
{
    return QGuiApplication::font().family();
}

QString resolvedFamily(const QString& face)
{
    if (face.isEmpty() || face.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
        || face.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0)
        return systemFamily();
    return QFontDatabase::hasFamily(face) ? face : systemFamily();
}

QString cacheKey(const CharStyle& s)
{
    // Underline and colour are left out because they do not affect the cached font or metrics;
    // drawText sets them on each call. Bold Arial at size 12 gives "Arial|12|b-".
    return s.face + u'|' + QString::number(double(s.size), 'g', 9) + u'|' + QChar(s.bold ? u'b' : u'-')
           + QChar(s.italic ? u'i' : u'-');
}

} // namespace

struct QtTextFacility::Metrics {
    QFont font;
    QFontMetricsF metrics;
};

QtTextFacility::QtTextFacility()
    : m_scratch(newLabelPicture(1, 1))
{
}

QFont QtTextFacility::fontFor(const CharStyle& style)
{
    QFont font = QGuiApplication::font();
    // One family name as it stands: setFamily would split "Arial," at the comma.
    font.setFamilies({resolvedFamily(style.face)});
    // setPointSizeF accepts only sizes above 0, so anything else becomes 12.
    font.setPointSizeF(style.size > 0 ? double(style.size) : 12.0);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(false);
    // Kerning would make an advance depend on the neighbouring character, while the label draws
    // one character at a time and steps by each one's own advance.
    font.setKerning(false);
    return font;
}

const QtTextFacility::Metrics& QtTextFacility::metricsFor(const CharStyle& style)
{
    const QString key = cacheKey(style);
    auto it = m_cache.find(key);
    // The value sits behind a shared pointer, so the returned reference stays good when a later
    // insertion makes the hash move its entries.
    if (it == m_cache.end()) {
        const QFont font = fontFor(style);
        it = m_cache.insert(key, std::make_shared<Metrics>(Metrics{font, QFontMetricsF(font, &m_scratch)}));
    }
    return **it;
}

double QtTextFacility::textWidth(const CharStyle& style, QStringView text)
{
    return metricsFor(style).metrics.horizontalAdvance(text.toString());
}

double QtTextFacility::textHeight(const CharStyle& style)
{
    return metricsFor(style).metrics.height();
}

double QtTextFacility::ascent(const CharStyle& style)
{
    return metricsFor(style).metrics.ascent();
}

void QtTextFacility::drawText(QPainter& painter, const CharStyle& style, QStringView text, double x,
                              double baseline)
{
    // Underline is set on a copy, because styles that differ only in underline or colour share the
    // cached font.
    QFont font = metricsFor(style).font;
    font.setUnderline(style.underline);
    painter.setFont(font);
    painter.setPen(style.color);
    painter.drawText(QPointF(x, baseline), text.toString());
}

QImage newLabelPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // 72 / 0.0254 is about 2834.6, rounded to 2835. Point sizes are scaled by this resolution, so
    // it must be set before a painter or font metrics use the image.
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    // A new QImage holds uninitialised memory until it is filled.
    image.fill(Qt::transparent);
    return image;
}

} // namespace ferrovane::widgets
