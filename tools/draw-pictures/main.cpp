// Draws the program's pictures into PNG files (one per name, at one and two device pixels per
// pixel), writes the resource file that lists them, and on request a contact sheet to look at.
//
//   draw-pictures <picture folder> [--qrc <file>] [--sheet <file>] [--icons <folder>]
//
// --icons draws the application icon into an icon-theme tree (hicolor/NxN/apps/) for the
// desktop's menus, launchers and window lists.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>

#include "Artwork.h"

namespace {

// The painter is scaled rather than the finished image, so each artwork keeps drawing in its own
// units and the double size gains real detail: a 16 by 16 picture at scale 2 becomes 32 by 32
// pixels.
QImage render(const draw::Artwork& art, int scale)
{
    QImage image(art.size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    art.paint(p);
    // Painting must be finished before the image is handed over, as p would otherwise still be
    // active on it.
    p.end();
    return image;
}

// The artwork drawn to fill a square of side pixels.
QImage renderSquare(const draw::Artwork& art, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Width and height are scaled separately, so artwork that is not square would be stretched.
    // The conversion to double matters: 16 / 128 in integers would be 0, not 0.125.
    p.scale(double(side) / art.size.width(), double(side) / art.size.height());
    art.paint(p);
    p.end();
    return image;
}

bool writeIcons(const QDir& folder)
{
    // begin, end and the later use of it come from separate calls, which relies on artworks()
    // returning a reference to one lasting list.
    const auto it = std::find_if(
        draw::artworks().begin(), draw::artworks().end(),
        [](const draw::Artwork& a) { return qstrcmp(a.name, "Icon_App_128x128") == 0; });
    // A missing name ends in the same false as a failed write, so main reports both with one
    // message.
    if (it == draw::artworks().end())
        return false;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One arg call replaces both %1 marks: 16 gives hicolor/16x16/apps.
        const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(side);
        if (!folder.mkpath(dir))
            return false;
        if (!renderSquare(*it, side).save(
                folder.filePath(dir + QStringLiteral("/com.talvenor.Ferrovane.png")), "PNG", 0))
            return false;
    }
    return true;
}

bool writeQrc(const QString& path, const QString& folderName)
{
    QString text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const draw::Artwork& art : draw::artworks()) {
        for (const char* suffix : {"", "@2x"})
            text += QStringLiteral("  <file>%1/%2%3.png</file>\n")
                        .arg(folderName, QLatin1String(art.name), QLatin1String(suffix));
    }
    text += QStringLiteral("</qresource>\n</RCC>\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    // QSaveFile replaces the target only here, so a failure leaves an earlier file as it was. An
    // error in the write above also makes commit return false, which is why its result is not
    // tested there.
    return file.commit();
}

// Every picture at its size on a light and on a dark ground, magnified without smoothing to show
// its pixels, and its double-density variant.
QImage contactSheet()
{
    const int pad = 10;
    const int sheetWidth = 1500;
    struct Cell {
        const draw::Artwork* art;
        QImage one;
        QImage two;
        int zoom;
        QSize size;
    };
    std::vector<Cell> cells;
    for (const draw::Artwork& art : draw::artworks()) {
        const int longest = std::max(art.size.width(), art.size.height());
        // Integer division, then limits: a longest side of 16 gives 6, cut to 4; 32 gives 3; 128
        // gives 0, raised to 1. A size of zero would divide by zero.
        const int zoom = std::clamp(96 / longest, 1, 4);
        Cell c{&art, render(art, 1), render(art, 2), zoom, {}};
        // Adds up what the painting loop lays side by side: two grounds with padding, the
        // magnified copy, the double-density copy and the spaces between. A 16 by 16 picture needs
        // 72 + 64 + 32 + 40 = 208. Change this sum along with the steps of cx below.
        const int w = 2 * (art.size.width() + 2 * pad) + art.size.width() * zoom + art.size.width() * 2
                      + 4 * pad;
        const int h = std::max({art.size.height() * zoom, art.size.height() * 2, art.size.height() + 2 * pad})
                      + 26;
        // At least 180 wide, to leave room for the caption over small pictures.
        c.size = QSize(std::max(w, 180), h);
        cells.push_back(c);
    }
    int x = pad, y = pad, rowHeight = 0;
    std::vector<QPoint> at;
    for (const Cell& c : cells) {
        // Cells are placed before anything is painted because the sheet's height depends on the
        // number of rows. Cells 208 wide start 218 apart, so six fit and the seventh, which would
        // end at 1526, opens a new row.
        if (x + c.size.width() > sheetWidth) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        at.emplace_back(x, y);
        x += c.size.width() + pad;
        rowHeight = std::max(rowHeight, c.size.height());
    }
    // y is the top of the last row, whose height has not been added yet.
    QImage sheet(sheetWidth, y + rowHeight + pad, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor("#f6f7f9"));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const QSize s = c.art->size;
        int cx = at[i].x();
        const int cy = at[i].y();
        p.setPen(QColor("#d5d9e0"));
        p.setBrush(Qt::white);
        p.drawRect(QRect(at[i], c.size));
        p.setPen(QColor("#333"));
        p.drawText(
            cx + 4, cy + 14,
            QStringLiteral("%1  %2x%3").arg(QLatin1String(c.art->name)).arg(s.width()).arg(s.height()));
        const int top = cy + 22;
        p.fillRect(QRect(cx + 2, top, s.width() + 2 * pad, s.height() + 2 * pad), QColor("#ececec"));
        p.drawImage(cx + 2 + pad, top + pad, c.one);
        cx += s.width() + 2 * pad + 4;
        p.fillRect(QRect(cx, top, s.width() + 2 * pad, s.height() + 2 * pad), QColor("#2b2f36"));
        p.drawImage(cx + pad, top + pad, c.one);
        cx += s.width() + 2 * pad + pad;
        // SmoothPixmapTransform is left off for this painter; turning it on would blur the
        // enlarged pixels.
        p.drawImage(QRect(cx, top, s.width() * c.zoom, s.height() * c.zoom), c.one);
        cx += s.width() * c.zoom + pad;
        p.drawImage(cx, top, c.two);
    }
    p.end();
    return sheet;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before QGuiApplication is created, which loads the platform plugin. The
    // offscreen one needs no display, and a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString qrc, sheet, icons;
    // Stops one short of the end, so an option without a value stays in args and is caught by the
    // count below. If an option is repeated, the last value wins.
    for (int i = 0; i + 1 < args.size(); ++i) {
        QString* value = args[i] == QLatin1String("--qrc")     ? &qrc
                         : args[i] == QLatin1String("--sheet") ? &sheet
                         : args[i] == QLatin1String("--icons") ? &icons
                                                               : nullptr;
        if (value) {
            *value = args[i + 1];
            args.remove(i, 2);
            // Removing the pair moves the next argument to index i, so the step back makes the
            // loop look at that index again.
            --i;
        }
    }
    // Whatever was not taken as an option must be the picture folder alone; an unknown option
    // therefore leads here too.
    if (args.size() != 1) {
        std::fprintf(
            stderr,
            "usage: draw-pictures <picture folder> [--qrc <file>] [--sheet <file>] [--icons <folder>]\n");
        return 2;
    }
    const QDir folder(args[0]);
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (const draw::Artwork& art : draw::artworks()) {
        for (int scale : {1, 2}) {
            const QString name = QLatin1String(art.name)
                                 + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            // For PNG, quality 0 asks for the strongest compression.
            if (!render(art, scale).save(folder.filePath(name), "PNG", 0)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
                return 1;
            }
        }
    }
    // For /a/res/p.qrc and pictures in /a/res/pics the folder name becomes "pics". Both paths are
    // made absolute first so that they can be compared wherever the program is started.
    if (!qrc.isEmpty()
        && !writeQrc(qrc, QDir(QFileInfo(qrc).absolutePath()).relativeFilePath(folder.absolutePath()))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc));
        return 1;
    }
    if (!icons.isEmpty() && !writeIcons(QDir(icons))) {
        std::fprintf(stderr, "cannot write the icons under %s\n", qPrintable(icons));
        return 1;
    }
    // save is given no format here, so Qt picks it from the file name's suffix.
    if (!sheet.isEmpty() && !contactSheet().save(sheet)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sheet));
        return 1;
    }
    return 0;
}
