// The markup rules of the HTML label: closing tags and colour values.
#include "widgets/VedudizaHTMLLabel.h"

#include "widgets/HtmlMarkup.h"

using namespace ferrovane::widgets::markup;

// Searches from the end, so the innermost open tag goes first, and removes one entry at most. With
// b, "font color=red", i on the stack, the name "font" leaves b and i. A name without a match
// changes nothing.
void VedudizaHTMLLabel::RemoveFromArray(QStringList& stack, const QString& name)
{
    const bool font = equalsIgnoringCase(name, QLatin1String("font"));
    const bool link = equalsIgnoringCase(name, QLatin1String("a"));
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        const QString& entry = stack[i];
        // The blank after "a" keeps other tags that begin with that letter from matching; an entry
        // that is just "a" is found by the last comparison.
        if ((font && startsWithIgnoringCase(entry, QLatin1String("font")))
            || (link && startsWithIgnoringCase(entry, QLatin1String("a ")))
            || entry.compare(name, Qt::CaseInsensitive) == 0) {
            stack.removeAt(i);
            return;
        }
    }
}

namespace {

// The hexadecimal digits a part begins with; 0 when it begins with none.
int hexPart(QStringView part)
{
    int value = 0;
    for (const QChar c : part) {
        const int digit = c >= u'0' && c <= u'9'   ? c.unicode() - '0'
                          : c >= u'a' && c <= u'f' ? c.unicode() - 'a' + 10
                          : c >= u'A' && c <= u'F' ? c.unicode() - 'A' + 10
                                                   : -1;
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

// "#FF8000" gives 255, 128, 0. A missing part is an empty view and counts as 0, so "#FF80" gives
// the same colour. Two digits per part keep each value within 0 to 255.
QColor VedudizaHTMLLabel::HexToRGB(const QString& value)
{
    QString digits = value;
    digits.remove(u'#');
    const QStringView v(digits);
    return QColor(hexPart(v.mid(0, 2)), hexPart(v.mid(2, 2)), hexPart(v.mid(4, 2)));
}
