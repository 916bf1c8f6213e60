/*
 * Decides whether a crawl can start and from which text. checkStartText prefers the box text,
 * falls back on a window title that isUntitledTitle does not reject, and asks listFirstURL whether
 * the text names a list; without that function the text is taken as an address. It does not look
 * at the scheme, which isWebStartAddress judges separately.
 */
#include "crawl/StartText.h"

#include <QRegularExpression>

namespace ferrovane {

bool isUntitledTitle(const QString& title, const QString& untitledText)
{
    const QString t = title.trimmed();
    if (untitledText.isEmpty())
        return false;
    if (t.compare(untitledText, Qt::CaseInsensitive) == 0)
        return true;
    const QString numbered = untitledText + QStringLiteral(" ");
    if (!t.startsWith(numbered, Qt::CaseInsensitive) || t.size() == numbered.size())
        return false;
    // Only digits may follow the single blank: "untitled 12" is a default title, "untitled 12b" is
    // not.
    for (qsizetype i = numbered.size(); i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

bool isWebStartAddress(const QString& url)
{
    const QString t = url.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(u"http://", Qt::CaseInsensitive) || t.startsWith(u"https://", Qt::CaseInsensitive))
        return true;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QRegularExpressionMatch m = scheme.match(t);
    if (!m.hasMatch())
        return true;
    // After a host name the colon introduces its port.
    static const QRegularExpression port(QStringLiteral("^[0-9]+(/|$)"));
    // In "localhost:8080/a" the scheme pattern takes "localhost:" and the rest, "8080/a", passes
    // as a port; in "mailto:x" the rest is "x", so the address is refused.
    return port.match(QStringView(t).mid(m.capturedLength())).hasMatch();
}

StartTextCheck checkStartText(const QString& boxText, const QString& windowTitle, const QString& untitledText,
                              const ListFirstURL& listFirstURL)
{
    StartTextCheck result;
    QString s = boxText.trimmed();
    if (s.isEmpty()) {
        const QString title = windowTitle.trimmed();
        if (!title.isEmpty() && !isUntitledTitle(title, untitledText))
            s = title;
    }
    if (s.isEmpty())
        return result;
    if (const std::optional<QString> first = listFirstURL ? listFirstURL(s) : std::nullopt) {
        // The list exists but offers no address, so the result goes back unaccepted with its
        // fields unset.
        if (first->isEmpty())
            return result;
        result.list = s;
        result.startURL = *first;
    } else {
        result.userURL = s;
        result.startURL = s;
    }
    result.accepted = true;
    return result;
}

} // namespace ferrovane
