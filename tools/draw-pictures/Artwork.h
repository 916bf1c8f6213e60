// The program's pictures: each one's name, its size at one device pixel per pixel and the
// function that draws it in that coordinate space.
#pragma once

#include <functional>
#include <vector>

#include <QPainter>
#include <QSize>

namespace draw {

struct Artwork {
    const char* name;
    QSize size;
    std::function<void(QPainter&)> paint;
};

const std::vector<Artwork>& artworks();

} // namespace draw
