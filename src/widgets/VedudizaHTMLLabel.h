// The HTML label: a control that paints a short text in a small subset of HTML (b, i, u, font
// face/size/color, line breaks, links) at the screen's scale factor and reports clicks on its
// links. Its members are defined by topic: properties and mouse handling here, the markup rules,
// row measuring, row drawing, block layout and picture effects in VedudizaHTMLLabel_*.cpp.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "widgets/MaskedPicture.h"
#include "widgets/TextFacility.h"

class QWindow;

class VedudizaHTMLLabel : public QWidget {
    Q_OBJECT
public:
    enum VerticalAlignments : qint64 { Top = 0, Middle = 1, Bottom = 2 };

    // One link that the last paint drew and closed within its row, in points from the control's
    // top left. X1 and X2 are whole numbers once a centred or right-aligned row has moved them.
    struct LinkRecord {
        double X1 = 0;
        double X2 = 0;
        double Y1 = 0;
        double Y2 = 0;
        QString URL;
        qint64 Row = 0;
    };

    explicit VedudizaHTMLLabel(QWidget* parent = nullptr);
    ~VedudizaHTMLLabel() override;

    QString Text() const { return mText; }
    void setText(const QString& value);
    QColor LinkColor() const { return mLinkColor; }
    void setLinkColor(const QColor& value);
    double CharacterSpacing() const { return mCharacterSpacing; }
    void setCharacterSpacing(double value);
    double LineSpacing() const { return mLineSpacing; }
    void setLineSpacing(double value);
    qint64 TextAlign() const { return mTextAlign; }
    void setTextAlign(qint64 value);
    qint64 TextAlignVertical() const { return mTextAlignVertical; }
    void setTextAlignVertical(qint64 value);

    // The markup rules shared by drawing and measuring.
    // Takes off the stack the newest entry that the closing tag's name matches, if any.
    static void RemoveFromArray(QStringList& stack, const QString& name);
    // "#RRGGBB" (every "#" ignored, missing parts 0) as an opaque colour.
    static QColor HexToRGB(const QString& value);

    // Picture effects of the same family; the label's own drawing uses none of them. An
    // operation that would need a picture with a side of 0 or less returns its source.
    using PicturePtr = ferrovane::widgets::PicturePtr;
    static PicturePtr Blur(const PicturePtr& source, qint64 radius, qint64 scaleMode, qint64 axisShifts,
                           bool blendOriginal);
    static PicturePtr Resize(const PicturePtr& source, qint64 percent);
    static PicturePtr Resize(const PicturePtr& source, qint64 percent, qint64 scaling);
    static PicturePtr Resize(const PicturePtr& source, qint64 width, qint64 height, qint64 sizeMode);
    static PicturePtr MaskOfMask(const PicturePtr& source);
    // 0 for no values; opaque black for no colours.
    static qint64 Average(const QList<qint64>& values);
    static QColor AverageColors(const QList<QColor>& colors);

signals:
    // A press on a link; url is the link's href.
    void LinkClick(const QString& url);
    // Raised once, when the control is first shown.
    void Open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    bool Event_MouseDown(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_Opening();
    void Event_ScaleFactorChanged();

    // Device pixels per point, read afresh at every use.
    virtual double ScaleFactor() const;

    // The paint path: empties Links and returns the control's picture in device pixels (null when
    // a side is 0 or less).
    QImage renderPicture();
    std::optional<QImage> DrawHTMLText(double width, double height);
    void PrepText();
    void UpdateRowLinks(qint64 row, qint64 offset);
    void UpdateRowLinks(qint64 row, qint64 top, qint64 bottom);
    std::optional<QImage> DrawHTMLTextRow(const QString& text, double greatestWidth, double unused1,
                                          double unused2, qint64 row);

    // Row measuring.
    double GetHTMLTextWidth(const QString& text);
    double GetHTMLTextHeight(const QString& text, double width);
    double GetHTMLTextWidth2(const QString& text, double limit);
    static qint64 GetLargest(const QList<double>& values);

    const LinkRecord* LinkFromXY(int x, int y) const;

    ferrovane::widgets::TextFacility& facility() { return *m_facility; }
    void setTextFacility(std::unique_ptr<ferrovane::widgets::TextFacility> facility);

    std::vector<LinkRecord> Links;
    double mCharacterSpacing = 1.0;
    double mLineSpacing = 1.0;
    QColor mLinkColor = QColor(0, 0, 0);
    QString mText;
    qint64 mTextAlign = 0;
    qint64 mTextAlignVertical = Top;
    QString WorkText;

private:
    // Screen readers read the label's text without its markup; a new text is announced to them.
    static void installAccessibility();
    void announceText();
    std::unique_ptr<ferrovane::widgets::TextFacility> m_facility;
    bool m_opened = false;
    QPointer<QWindow> m_watchedWindow;
};
