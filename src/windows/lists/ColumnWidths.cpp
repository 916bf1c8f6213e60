/*
 * Turns a column-widths text into typed entries and back, and turns those entries into whole
 * pixels for a given width. Parsing is all or nothing: one malformed entry discards the whole
 * text. Pixel and percent columns are measured first and the share columns then divide what is
 * left, so the width of a share depends on all the other columns.
 */
#include "windows/lists/ColumnWidths.h"

#include <cmath>

namespace ferrovane {

namespace {

std::optional<double> number(QStringView text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

std::optional<ColumnWidth> entry(QStringView text)
{
    text = text.trimmed();
    if (text.endsWith(u'*')) {
        const QStringView n = text.chopped(1).trimmed();
        // A bare "*" counts as one part, the same as "1*".
        if (n.isEmpty())
            return ColumnWidth{ColumnWidth::Kind::Share, 1};
        if (const auto v = number(n))
            return ColumnWidth{ColumnWidth::Kind::Share, *v};
        return std::nullopt;
    }
    if (text.endsWith(u'%')) {
        if (const auto v = number(text.chopped(1).trimmed()))
            return ColumnWidth{ColumnWidth::Kind::Percent, *v};
        return std::nullopt;
    }
    if (text.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        text = text.chopped(2).trimmed();
    if (const auto v = number(text))
        return ColumnWidth{ColumnWidth::Kind::Pixels, *v};
    return std::nullopt;
}

QString numberText(double v)
{
    // Six significant digits: 80 stays "80", while 33.33333333 is written as "33.3333".
    return QString::number(v, 'g', 6);
}

} // namespace

std::optional<QList<ColumnWidth>> parseColumnWidths(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QList<ColumnWidth> widths;
    for (QStringView part : QStringView(text).split(u',')) {
        const auto w = entry(part);
        if (!w)
            return std::nullopt;
        widths << *w;
    }
    return widths;
}

QString formatColumnWidths(const QList<ColumnWidth>& widths)
{
    QStringList parts;
    for (const ColumnWidth& w : widths) {
        switch (w.kind) {
        case ColumnWidth::Kind::Pixels:
            parts << numberText(w.value);
            break;
        case ColumnWidth::Kind::Percent:
            parts << numberText(w.value) + u'%';
            break;
        case ColumnWidth::Kind::Share:
            parts << (w.value == 1 ? QStringLiteral("*") : numberText(w.value) + u'*');
            break;
        }
    }
    return parts.join(u',');
}

// With "100,25%,*,2*", four columns and 500 pixels, the first two take 100 and 125. The 275 left
// are split 1 to 2 into 91 and 183: fractions are cut off, so a pixel can stay unused.
QList<int> columnPixels(const QList<ColumnWidth>& widths, int columns, int available)
{
    QList<int> pixels(columns, 0);
    QList<double> shares(columns, 0);
    double fixed = 0;
    double totalShares = 0;
    for (int c = 0; c < columns; ++c) {
        const ColumnWidth w = c < widths.size() ? widths[c] : ColumnWidth{};
        switch (w.kind) {
        case ColumnWidth::Kind::Pixels:
            pixels[c] = int(w.value);
            break;
        case ColumnWidth::Kind::Percent:
            pixels[c] = int(available * w.value / 100.0);
            break;
        case ColumnWidth::Kind::Share:
            shares[c] = w.value;
            totalShares += w.value;
            break;
        }
        fixed += pixels[c];
    }
    // When the fixed columns already exceed the width, the share columns get 0 rather than a
    // negative width.
    const double rest = std::max(0.0, available - fixed);
    for (int c = 0; c < columns; ++c)
        if (shares[c] > 0 && totalShares > 0)
            pixels[c] = int(rest * shares[c] / totalShares);
    return pixels;
}

} // namespace ferrovane
