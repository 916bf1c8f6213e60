// A picture without an alpha channel that can carry a grey mask of its own size: where the mask
// is black the picture is opaque, where white transparent, grey in between. The picture effects
// of the HTML label work on these, shared by pointer, so that an operation can hand back the
// very picture it was given.
#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QImage>

namespace ferrovane::widgets {

class MaskedPicture {
public:
    // A white picture; depth is kept as asked and changes nothing else. Throws
    // OutOfBoundsException for a side of 0 or less.
    MaskedPicture(int width, int height, int depth);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    int depth() const { return m_depth; }

    // The mask; made opaque (black) the first time it is asked for with create. Null without one.
    MaskedPicture* mask(bool create);
    const MaskedPicture* mask() const { return m_mask.get(); }

    QColor pixel(int x, int y) const;
    void setPixel(int x, int y, const QColor& color);
    void fillRectangle(const QColor& color, int x, int y, int width, int height);
    // Draws the whole of source at (x, y), through its mask; what falls outside is dropped.
    void drawPicture(const MaskedPicture& source, int x, int y);
    // Draws the part (sx, sy, sw, sh) of source stretched into (dx, dy, dw, dh), through its mask.
    void drawPicture(const MaskedPicture& source, double dx, double dy, double dw, double dh, double sx,
                     double sy, double sw, double sh);

    // The colours, one 32-bit pixel each; the writable form is for changing them.
    QImage& image()
    {
        changed();
        return m_image;
    }
    const QImage& image() const { return m_image; }

private:
    // What to draw of this picture as a source, and with which opacity.
    QImage drawable(double& opacity) const;
    // Paints source onto this picture through its mask: draw(painter, picture) with the mask's
    // opacity set, unless that leaves nothing to show.
    template <class Draw>
    void drawThroughMask(const MaskedPicture& source, Draw draw);
    void changed() { m_uniformGrey.reset(); }

    QImage m_image;
    int m_depth;
    std::unique_ptr<MaskedPicture> m_mask;
    // Set while every pixel has this grey: a mask like that mixes by one opacity.
    std::optional<int> m_uniformGrey;
};

using PicturePtr = std::shared_ptr<MaskedPicture>;

// The colour depth of the main screen.
int screenDepth();

} // namespace ferrovane::widgets
