/*
 * Keeps the colours in a 32-bit image and applies the grey mask only when a picture serves as a
 * source. Both drawPicture forms go through drawThroughMask, which asks the source's drawable for
 * an image and an opacity and paints them onto this picture's colours; the target's own mask is
 * neither consulted nor altered. A grey fill of the whole picture is remembered, so that a flat
 * mask costs one opacity value instead of a pass over its pixels, and other writes drop that
 * record.
 */
#include "widgets/MaskedPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "base/Failure.h"

namespace ferrovane::widgets {

MaskedPicture::MaskedPicture(int width, int height, int depth)
    : m_depth(depth)
{
    if (width <= 0 || height <= 0)
        throw OutOfBoundsException();
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_uniformGrey = 255;
}

MaskedPicture* MaskedPicture::mask(bool create)
{
    // A new picture is white, which as a mask would mean transparent, so it is filled black before
    // it is handed out. The full fill also records a uniform grey of 0.
    if (!m_mask && create) {
        m_mask = std::make_unique<MaskedPicture>(width(), height(), 8);
        m_mask->fillRectangle(Qt::black, 0, 0, width(), height());
    }
    return m_mask.get();
}

QColor MaskedPicture::pixel(int x, int y) const
{
    // Outside the picture the answer is an invalid QColor, which isValid() tells apart from black.
    return m_image.valid(x, y) ? m_image.pixelColor(x, y) : QColor();
}

void MaskedPicture::setPixel(int x, int y, const QColor& color)
{
    if (!m_image.valid(x, y))
        return;
    m_image.setPixelColor(x, y, color);
    changed();
}

void MaskedPicture::fillRectangle(const QColor& color, int x, int y, int w, int h)
{
    const QRect area = QRect(x, y, w, h).intersected(m_image.rect());
    if (area.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.fillRect(area, color);
    painter.end();
    if (area == m_image.rect() && color.red() == color.green() && color.green() == color.blue())
        m_uniformGrey = color.red();
    else
        changed();
}

QImage MaskedPicture::drawable(double& opacity) const
{
    opacity = 1.0;
    if (!m_mask)
        return m_image;
    // This tests whether a grey is recorded, not its value, so 0 counts too. Grey 0 gives opacity
    // 1.0, 127 gives 128 / 255 (about 0.502) and 255 gives 0.
    if (m_mask->m_uniformGrey) {
        opacity = (255 - *m_mask->m_uniformGrey) / 255.0;
        return m_image;
    }
    // The alpha goes into a converted image, so this picture's own colours stay as they are.
    // Reading the mask at the same x and y relies on the size mask() gave it.
    QImage composed = m_image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < composed.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(composed.scanLine(y));
        const QRgb* grey = reinterpret_cast<const QRgb*>(m_mask->m_image.constScanLine(y));
        for (int x = 0; x < composed.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - qGray(grey[x]));
    }
    return composed;
}

template <class Draw>
void MaskedPicture::drawThroughMask(const MaskedPicture& source, Draw draw)
{
    double opacity = 1.0;
    const QImage picture = source.drawable(opacity);
    // Leaving here also keeps the target's uniform grey, since no pixel changes.
    if (opacity <= 0)
        return;
    QPainter painter(&m_image);
    painter.setOpacity(opacity);
    // A copy, should source be this picture.
    draw(painter, &source == this ? picture.copy() : picture);
    painter.end();
    changed();
}

void MaskedPicture::drawPicture(const MaskedPicture& source, int x, int y)
{
    drawThroughMask(source, [&](QPainter& painter, const QImage& picture) {
        painter.drawImage(QPoint(x, y), picture);
    });
}

void MaskedPicture::drawPicture(const MaskedPicture& source, double dx, double dy, double dw, double dh,
                                double sx, double sy, double sw, double sh)
{
    drawThroughMask(source, [&](QPainter& painter, const QImage& picture) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(dx, dy, dw, dh), picture, QRectF(sx, sy, sw, sh));
    });
}

int screenDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

} // namespace ferrovane::widgets
