/*
 * Holds the decisions of the update check as functions without shared state: each result depends
 * on the arguments alone. They cover addresses, replies, versions, redirects and file names. Bad
 * input gives a plain answer such as an empty text, zero or "up to date" rather than an error.
 */
#include "updates/UpdateRules.h"

#include <QRegularExpression>
#include <QUrl>

#include "base/TextUtils.h"

namespace ferrovane::updates {

QString normaliseTemplate(const QString& templ)
{
    if (templ.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return QStringLiteral("https://") + templ.mid(7);
    if (!templ.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("https://") + templ;
    return templ;
}

// Encoding keeps a value from adding parameters of its own: a&b becomes a%26b, while 1.3.5 stays
// as it is.
QString fillQueryValue(const QString& templ, QStringView placeholder, const QString& value)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    return text::replaceFirst(templ, placeholder, encoded, Qt::CaseSensitive);
}

// A blank body fails whatever the status, so a redirect without a body counts as failed too.
bool isFailedReply(qint64 status, const QByteArray& body)
{
    return status >= 400 || body.trimmed().isEmpty() || body.compare("ERROR", Qt::CaseInsensitive) == 0;
}

bool isWebURL(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool isSecureURL(const QString& text)
{
    return text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Fields are counted from 1, so "2.10" gives 2, 10 and 0.
VersionData parseVersion(const QString& text)
{
    VersionData v;
    v.major = text::leadingInteger(text::nthField(text, u".", 1));
    v.minor = text::leadingInteger(text::nthField(text, u".", 2));
    v.patch = text::leadingInteger(text::nthField(text, u".", 3));
    return v;
}

// The first differing field decides, compared as a number: 1.9.0 is behind 1.10.0, though it would
// sort after it as text. The zero test comes first so that an unreadable version never leads to an
// offer.
bool isUpToDate(const VersionData& running, const VersionData& offered)
{
    if (running.major == 0 || offered.major == 0)
        return true;
    if (running.major != offered.major)
        return running.major >= offered.major;
    if (running.minor != offered.minor)
        return running.minor >= offered.minor;
    return running.patch >= offered.patch;
}

QString versionText(const VersionData& version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.patch);
}

namespace {
// The text after the first marker, cut at the next one, or the whole text when absent.
QString between(const QString& text, QStringView open, QStringView close)
{
    // A missing opening marker gives an empty text; a missing closing one takes everything to the
    // end.
    const qsizetype start = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from, Qt::CaseInsensitive);
    return text.mid(from, end < 0 ? -1 : end - from);
}
} // namespace

QString redirectTarget(const QByteArray& location, const QByteArray& body)
{
    const QString header = QString::fromUtf8(location).trimmed();
    if (isWebURL(header))
        return header;
    const QString text = QString::fromUtf8(body);
    // This takes what follows the first body tag, up to a second one if there is one; the end tag
    // is then cut off separately. Links outside the body are therefore not considered.
    QString inside = between(text, u"<BODY>", u"<BODY>");
    const qsizetype end = inside.indexOf(QLatin1String("</BODY>"), 0, Qt::CaseInsensitive);
    if (end >= 0)
        inside.truncate(end);
    return between(inside, u"<A HREF=\"", u"\">");
}

// Without a slash, lastIndexOf gives -1 and the whole text is returned.
QString fileNameOfURL(const QString& url)
{
    return url.mid(url.lastIndexOf(u'/') + 1);
}

// The order matters. The query is cut before decoding, so an encoded question mark stays part of
// the name; slashes are cut after decoding, so an encoded one still separates. For example,
// dir%2F..%2Fapp.dmg?x=1 becomes dir/../app.dmg and then app.dmg.
QString plainFileName(const QString& name)
{
    QString base = name;
    const qsizetype cut = base.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        base.truncate(cut);
    base = QUrl::fromPercentEncoding(base.toUtf8());
    base = base.mid(base.lastIndexOf(u'/') + 1);
    QString clean;
    for (const QChar c : std::as_const(base))
        if (c.category() != QChar::Other_Control && c != u'\\' && c != QChar(0x7F))
            clean += c;
    // A name made only of dots and blanks, such as "..", ends up empty here, so callers must
    // expect an empty result.
    qsizetype first = 0;
    while (first < clean.size() && (clean[first] == u'.' || clean[first].isSpace()))
        ++first;
    clean = clean.mid(first).trimmed();
    // The limit is in UTF-8 bytes, not characters: 130 letters of two bytes each are shortened to
    // 127, which is 254 bytes.
    while (clean.toUtf8().size() > 255)
        clean.chop(1);
    return clean;
}

} // namespace ferrovane::updates
