// How the HTML label reads its markup: the walk over a row's characters and tags, the reading of
// a tag's attributes and the style a character gets from the open-tag stack. Drawing and every
// measure walk through this one reader, so they treat each edge alike; the flags say where they
// differ.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "base/TextUtils.h"
#include "widgets/TextFacility.h"
#include "widgets/VedudizaHTMLLabel.h"

namespace ferrovane::widgets::markup {

// Which quotes an attribute value loses: drawing drops both kinds, measuring only double quotes.
enum class Quotes { DoubleOnly, Both };
// What a reader does with a carriage return and the character of code 3.
enum class ControlChars { Skip, Count, EndSegment };

inline bool startsWithIgnoringCase(QStringView text, QLatin1String prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

inline bool equalsIgnoringCase(QStringView text, QLatin1String other)
{
    return text.compare(other, Qt::CaseInsensitive) == 0;
}

// Calls f(name, value) for every field after the tag's name: fields are split at every single
// blank; the name is the text before the first "=", the value the text between the first and the
// second "=", without its quotes.
template <class F>
void forEachAttribute(const QString& entry, Quotes quotes, F&& f)
{
    const QList<QStringView> fields = QStringView(entry).split(u' ');
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QList<QStringView> parts = fields[i].split(u'=');
        QString value = parts.size() > 1 ? parts[1].toString() : QString();
        value.remove(u'"');
        if (quotes == Quotes::Both)
            value.remove(u'\'');
        f(parts[0], value);
    }
}

// The style of the next character: the defaults, then every stack entry from the oldest on.
// onLink(entry, style) is called in its turn for every link entry ("a " and attributes).
template <class OnLink>
CharStyle styleFor(const QStringList& stack, double scale, Quotes quotes, OnLink&& onLink)
{
    const float defaultSize = float(12.0 * scale);
    CharStyle style;
    style.size = defaultSize;
    for (const QString& entry : stack) {
        if (equalsIgnoringCase(entry, QLatin1String("i"))) {
            style.italic = true;
        } else if (equalsIgnoringCase(entry, QLatin1String("b"))) {
            style.bold = true;
        } else if (equalsIgnoringCase(entry, QLatin1String("u"))) {
            style.underline = true;
        } else if (startsWithIgnoringCase(entry, QLatin1String("font"))) {
            forEachAttribute(entry, quotes, [&](QStringView name, const QString& value) {
                if (equalsIgnoringCase(name, QLatin1String("face"))) {
                    style.face = value;
                } else if (equalsIgnoringCase(name, QLatin1String("size"))) {
                    const float size = float(text::leadingNumber(value) * scale);
                    // No size, or none above 0, is the default size.
                    style.size = size > 0 ? size : defaultSize;
                } else if (equalsIgnoringCase(name, QLatin1String("color"))) {
                    style.color = VedudizaHTMLLabel::HexToRGB(value);
                }
            });
        } else if (startsWithIgnoringCase(entry, QLatin1String("a "))) {
            onLink(entry, style);
        }
    }
    return style;
}

inline CharStyle styleFor(const QStringList& stack, double scale, Quotes quotes)
{
    return styleFor(stack, scale, quotes, [](const QString&, CharStyle&) {});
}

// Walks row from its first character to its last. Tags go onto or off stack; onChar(ch) gets
// every character to draw or count and onLineFeed() every line feed, and either stops the walk by
// returning false; onClose(name) follows every closing tag; onSegmentEnd() gets the carriage
// returns and code-3 characters when control says so. A "<" without a ">" after it is an
// ordinary character.
template <class OnChar, class OnClose, class OnLineFeed, class OnSegmentEnd>
void walkRow(QStringView row, ControlChars control, QStringList& stack, OnChar&& onChar, OnClose&& onClose,
             OnLineFeed&& onLineFeed, OnSegmentEnd&& onSegmentEnd)
{
    const qsizetype length = row.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = row[i];
        const qsizetype width = c.isHighSurrogate() && i + 1 < length && row[i + 1].isLowSurrogate() ? 2 : 1;
        if ((c == u'\r' || c == QChar(3)) && control != ControlChars::Count) {
            if (control == ControlChars::EndSegment)
                onSegmentEnd();
            i += 1;
            continue;
        }
        if (c == u'<') {
            const qsizetype end = row.indexOf(u'>', i + 1);
            if (end == i + 1) {
                i += 1;
                continue;
            }
            if (end > 0) {
                const QStringView tag = row.mid(i + 1, end - i - 1);
                if (tag.startsWith(u'/')) {
                    const QString name = tag.mid(1).toString();
                    VedudizaHTMLLabel::RemoveFromArray(stack, name);
                    onClose(name);
                } else {
                    stack.append(tag.toString());
                }
                i = end + 1;
                continue;
            }
        }
        if (c == u'\n') {
            if (!onLineFeed())
                return;
            i += 1;
            continue;
        }
        if (c == QChar(0)) {
            i += 1;
            continue;
        }
        if (!onChar(row.mid(i, width)))
            return;
        i += width;
    }
}

} // namespace ferrovane::widgets::markup
