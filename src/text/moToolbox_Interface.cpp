// The alert function, the screen tests and text measuring.
#include "text/moToolbox.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include "base/Failure.h"
#include "platform/AlertPresenter.h"
#include "platform/Screens.h"

namespace moToolbox {

namespace {

using ferrovane::platform::ScreenArea;

// The lower bounds are the free area's edges; the upper ones the screen's own edges plus the
// free area's size.
bool onScreen(const ScreenArea& s, qint64 x, qint64 y)
{
    // With a screen at 0 whose free area starts at 70 and is 1850 wide, x passes from 70 to 1849.
    return x >= s.available.left() && x < qint64(s.geometry.left()) + s.available.width()
           && y >= s.available.top() && y < qint64(s.geometry.top()) + s.available.height();
}

} // namespace

// Packs the arguments into one request and turns the presenter's answer into a number: 1 for the
// action button, 2 for the alternate, 0 for cancel. Callers compare with these numbers, so they
// must stay as they are.
qint64 Interface_ShowAlert(qint64 icon, const QString& title, const QString& message,
                           const QString& explanation, const QString& actionCaption,
                           const QString& cancelCaption, const QString& alternateCaption, bool cancelVisible,
                           bool alternateVisible, QObject* parent, bool beep)
{
    Q_UNUSED(parent);
    using ferrovane::platform::AlertIcon;
    ferrovane::platform::AlertRequest request;
    // The range is tested before the cast, so -1 or 4 becomes None and not an enum value without a
    // name.
    request.icon = icon >= 0 && icon <= 3 ? AlertIcon(icon) : AlertIcon::None;
    request.title = title;
    request.message = message;
    request.explanation = explanation;
    request.actionCaption = actionCaption;
    request.cancelCaption = cancelCaption;
    request.alternateCaption = alternateCaption;
    request.cancelVisible = cancelVisible;
    request.alternateVisible = alternateVisible;
    request.beep = beep;
    switch (ferrovane::platform::alertPresenter().present(request)) {
    case ferrovane::platform::AlertAnswer::Action:
        return 1;
    case ferrovane::platform::AlertAnswer::Alternate:
        return 2;
    case ferrovane::platform::AlertAnswer::Cancel:
        break;
    }
    return 0;
}

// The index of the first screen that holds the point. 0 is also the answer when no screen holds it
// or the list is empty, so 0 alone does not prove a hit.
qint64 Screen_Which(qint64 x, qint64 y)
{
    const QList<ScreenArea> screens = ferrovane::platform::screens().screens();
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (onScreen(screens[i], x, y))
            return i;
    return 0;
}

// Moves the point in place, up to the free area's left and top edges but never back from the right
// or bottom. The arguments may have changed even when the answer is false.
bool Screen_ValidCoordinates(qint64& left, qint64& top)
{
    const QList<ScreenArea> screens = ferrovane::platform::screens().screens();
    // Must come before the indexing below, because Screen_Which gives 0 for an empty list too.
    if (screens.isEmpty())
        return false;
    const ScreenArea& s = screens[Screen_Which(left, top)];
    if (left < s.available.left())
        left = s.available.left();
    if (top < s.available.top())
        top = s.available.top();
    for (const ScreenArea& screen : screens)
        if (onScreen(screen, left, top))
            return true;
    return false;
}

qint64 Graph_GetTextSizeinPixels(const QString& text, const QString& fontName, qint64 size, bool bold)
{
    // Fonts need a QGuiApplication; a missing or console-only application object fails the cast.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ferrovane::NilObjectException();
    QFont font = QGuiApplication::font();
    // An empty name or "System" in any letter case keeps the application font's family.
    if (!fontName.isEmpty() && fontName.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        font.setFamilies({fontName});
    if (size > 0)
        font.setPointSizeF(double(size));
    font.setBold(bold);
    // The fraction is cut off, not rounded: a width of 41.8 gives 41.
    return qint64(QFontMetricsF(font).horizontalAdvance(text));
}

} // namespace moToolbox
