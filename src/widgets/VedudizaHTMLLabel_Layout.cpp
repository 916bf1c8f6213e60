// The paint path: text preparation, rows, vertical and horizontal placement, and the move of the
// link rectangles from row to control coordinates.
#include "widgets/VedudizaHTMLLabel.h"

#include <cmath>

#include <QPainter>

// Works in device pixels: a 200 by 50 control at scale 1.5 gives a 300 by 75 picture. Links is
// emptied before the size check, so a control without area keeps no link rectangles from an
// earlier paint. It also has to be empty because UpdateRowLinks adds its offset to whatever X
// values are there.
QImage VedudizaHTMLLabel::renderPicture()
{
    Links.clear();
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return {};
    const double scale = ScaleFactor();
    QImage offscreen = ferrovane::widgets::newLabelPicture(int(std::trunc(w * scale)),
                                                           int(std::trunc(h * scale)));
    if (offscreen.isNull())
        return {};
    if (const std::optional<QImage> block = DrawHTMLText(offscreen.width(), offscreen.height())) {
        QPainter painter(&offscreen);
        painter.drawImage(QPointF(0, 0), *block);
    }
    return offscreen;
}

// Takes width and height in device pixels. The rows are drawn first, then their heights are
// summed, and only then are they placed, since the vertical alignment needs the total height.
std::optional<QImage> VedudizaHTMLLabel::DrawHTMLText(double width, double height)
{
    if (height <= 0 || width <= 0)
        return std::nullopt;
    QImage block = ferrovane::widgets::newLabelPicture(int(std::trunc(width)), int(std::trunc(height)));
    if (block.isNull())
        return std::nullopt;
    PrepText();
    const QStringList rows = WorkText.split(u'\n');
    const double scale = ScaleFactor();
    // The room given to each row is the control's width less 20 control units, in device pixels:
    // 200 wide at scale 2 gives 400 - 40 = 360.
    const double greatest = std::trunc(this->width() * scale - 20 * scale);

    // A row without a picture keeps its empty entry, so the index stays the row number that
    // link.Row is compared with.
    std::vector<std::optional<QImage>> pictures;
    pictures.reserve(size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        pictures.push_back(DrawHTMLTextRow(rows[r], greatest, 0, 0, r));

    double total = 0;
    for (const auto& p : pictures)
        if (p)
            total += p->height();
    const double blockHeight = block.height();
    qint64 y = 0;
    // In a block 100 high, rows of 60 start at 20 when centred and at 40 at the bottom. Rows of
    // 140 start at -20 or -40, so their top is cut off. Other values start at 0.
    if (mTextAlignVertical == Middle)
        y = qint64(std::trunc((blockHeight - total) / 2));
    else if (mTextAlignVertical == Bottom)
        y = qint64(std::trunc(blockHeight - total));

    // Values outside 0 to 3 return the block without any row drawn on it; 0 and 1 leave x at 0.
    if (mTextAlign < 0 || mTextAlign > 3)
        return block;
    const double blockWidth = block.width();
    QPainter painter(&block);
    for (qsizetype r = 0; r < qsizetype(pictures.size()); ++r) {
        const std::optional<QImage>& picture = pictures[size_t(r)];
        if (!picture)
            continue;
        const int w = picture->width();
        const int h = picture->height();
        // Divides by the scale to get back to control units. It must run before y moves on to the
        // next row.
        UpdateRowLinks(r, qint64(std::trunc(y / scale)), qint64(std::trunc((y + h) / scale)));
        double x = 0;
        if (mTextAlign == 2) {
            // A row 101 wide in a block of 300 starts at 99.5. The links take the truncated 99
            // before the division by the scale.
            x = blockWidth / 2 - w / 2.0;
            UpdateRowLinks(r, qint64(std::trunc(std::trunc(x) / scale)));
        } else if (mTextAlign == 3) {
            x = blockWidth - w;
            UpdateRowLinks(r, qint64(std::trunc(x / scale)));
        }
        painter.drawImage(QPointF(x, double(y)), *picture);
        y += h;
    }
    return block;
}

// The line breaks of the source go first, so that only break tags make rows: "a", a newline,
// "b<br>c" becomes the two rows "ab" and "c".
void VedudizaHTMLLabel::PrepText()
{
    WorkText = mText;
    WorkText.remove(u'\r');
    WorkText.remove(u'\n');
    for (const char* form : {"<br>", "</br>", "<br />", "<br/>"})
        WorkText.replace(QLatin1String(form), QStringLiteral("\n"), Qt::CaseInsensitive);
    // Every empty row between two breaks gets a blank.
    QString spaced;
    spaced.reserve(WorkText.size());
    for (qsizetype i = 0; i < WorkText.size(); ++i) {
        spaced += WorkText[i];
        // Looks one character ahead, so an empty row at the very start or end of the text gets no
        // blank.
        if (WorkText[i] == u'\n' && i + 1 < WorkText.size() && WorkText[i + 1] == u'\n')
            spaced += u' ';
    }
    WorkText = spaced;
}

// Adds to the stored values, so it may run only once per row and paint; a second call would shift
// the links again. X1 and X2 lose their fraction first: 10.7 with offset 5 becomes 15.
void VedudizaHTMLLabel::UpdateRowLinks(qint64 row, qint64 offset)
{
    for (LinkRecord& link : Links) {
        if (link.Row != row)
            continue;
        link.X1 = double(qint64(link.X1) + offset);
        link.X2 = double(qint64(link.X2) + offset);
    }
}

// Sets the values instead of adding, so each link of the row spans the row's full height.
void VedudizaHTMLLabel::UpdateRowLinks(qint64 row, qint64 top, qint64 bottom)
{
    for (LinkRecord& link : Links) {
        if (link.Row != row)
            continue;
        link.Y1 = double(top);
        link.Y2 = double(bottom);
    }
}
