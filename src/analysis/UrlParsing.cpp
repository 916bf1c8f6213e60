// URL parts and link-text functions; the percent decoder keeps the rule's order in logarithmic steps.
#include "analysis/UrlParsing.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

#include <QHash>
#include <QStringList>
#include <QUrl>

#include "base/TextUtils.h"

namespace ferrovane::analysis {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

char16_t fold(char16_t c)
{
    return QChar(c).toCaseFolded().unicode();
}

// Counts of "%" over the character slots, for finding the k-th "%" still in the text.
class Fenwick {
public:
    explicit Fenwick(int size)
        : m_tree(size_t(size) + 1, 0)
    {
    }
    void add(int slot, int delta)
    {
        for (int i = slot + 1; i < int(m_tree.size()); i += i & -i)
            m_tree[size_t(i)] += delta;
    }
    // The slot of the k-th "%" (k from 1); the caller makes sure there is one.
    int kth(int k) const
    {
        int pos = 0;
        int step = 1;
        while (step * 2 < int(m_tree.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < int(m_tree.size()) && m_tree[size_t(pos + step)] < k) {
                pos += step;
                k -= m_tree[size_t(pos)];
            }
        }
        return pos;
    }

private:
    std::vector<int> m_tree;
};

// The escapes are decoded as the rule states it: take the text after the (n-1)-th "%", read up to
// two characters of it as h, and replace the FIRST "%" followed by h (which may stand earlier)
// by the character of value h. Done on the text itself, each step would search and copy the
// whole text; here the characters are slots in a linked list, the "%" slots are counted in a
// Fenwick tree and indexed by the one or two characters that follow them, so each step costs a
// logarithm.
class PercentDecoder {
public:
    explicit PercentDecoder(const QString& s)
        : m_ch(s.utf16(), s.utf16() + s.size())
        , m_next(m_ch.size())
        , m_prev(m_ch.size())
        , m_keys(m_ch.size())
        , m_percents(int(m_ch.size()))
    {
        const int size = int(m_ch.size());
        for (int i = 0; i < size; ++i) {
            m_next[size_t(i)] = i + 1 < size ? i + 1 : -1;
            m_prev[size_t(i)] = i - 1;
        }
        for (int i = 0; i < size; ++i) {
            if (m_ch[size_t(i)] == u'%') {
                m_percents.add(i, 1);
                ++m_count;
                index(i);
            }
        }
    }

    QString run()
    {
        for (int n = m_count + 1; n >= 2; --n)
            step(n);
        QString out;
        out.reserve(qsizetype(m_ch.size()));
        for (int i = m_ch.empty() ? -1 : 0; i >= 0; i = m_next[size_t(i)])
            out += QChar(m_ch[size_t(i)]);
        return out;
    }

private:
    struct Keys {
        bool one = false, two = false;
        char16_t k1 = 0;
        quint32 k2 = 0;
    };

    void step(int n)
    {
        // The text after the (n-1)-th "%" up to the next "%": its first two characters are h.
        const int q = m_percents.kth(n - 1);
        int h[2] = {-1, -1};
        int hLength = 0;
        for (int at = m_next[size_t(q)]; at >= 0 && hLength < 2 && m_ch[size_t(at)] != u'%';
             at = m_next[size_t(at)])
            h[hLength++] = at;
        int value = 0;
        if (hLength >= 1 && hexDigit(m_ch[size_t(h[0])]) >= 0) {
            value = hexDigit(m_ch[size_t(h[0])]);
            if (hLength == 2 && hexDigit(m_ch[size_t(h[1])]) >= 0)
                value = value * 16 + hexDigit(m_ch[size_t(h[1])]);
        }

        // The first "%" followed by h; the one at q is one, so there is always one.
        int p = q;
        if (hLength == 0)
            p = m_percents.kth(1);
        else if (hLength == 1)
            p = *m_by1[fold(m_ch[size_t(h[0])])].begin();
        else
            p = *m_by2[key2(m_ch[size_t(h[0])], m_ch[size_t(h[1])])].begin();

        // The slots whose following characters change: p and the two before it.
        const int before1 = m_prev[size_t(p)];
        const int before2 = before1 >= 0 ? m_prev[size_t(before1)] : -1;
        for (int slot : {before2, before1, p})
            unindex(slot);
        for (int i = 0; i < hLength; ++i)
            unlink(m_next[size_t(p)]);
        m_percents.add(p, -1);
        --m_count;
        m_ch[size_t(p)] = char16_t(value);
        if (value == u'%') {
            m_percents.add(p, 1);
            ++m_count;
        }
        for (int slot : {before2, before1, p})
            index(slot);
    }

    static quint32 key2(char16_t a, char16_t b) { return (quint32(fold(a)) << 16) | fold(b); }

    void unlink(int slot)
    {
        const int before = m_prev[size_t(slot)];
        const int after = m_next[size_t(slot)];
        m_next[size_t(before)] = after; // a deleted slot always follows the "%" being replaced
        if (after >= 0)
            m_prev[size_t(after)] = before;
    }

    void index(int slot)
    {
        if (slot < 0 || m_ch[size_t(slot)] != u'%')
            return;
        Keys& k = m_keys[size_t(slot)];
        const int a = m_next[size_t(slot)];
        if (a < 0)
            return;
        k.one = true;
        k.k1 = fold(m_ch[size_t(a)]);
        m_by1[k.k1].insert(slot);
        const int b = m_next[size_t(a)];
        if (b < 0)
            return;
        k.two = true;
        k.k2 = key2(m_ch[size_t(a)], m_ch[size_t(b)]);
        m_by2[k.k2].insert(slot);
    }

    void unindex(int slot)
    {
        if (slot < 0)
            return;
        Keys& k = m_keys[size_t(slot)];
        if (k.one)
            m_by1[k.k1].erase(slot);
        if (k.two)
            m_by2[k.k2].erase(slot);
        k = Keys{};
    }

    std::vector<char16_t> m_ch;
    std::vector<int> m_next, m_prev;
    std::vector<Keys> m_keys;
    Fenwick m_percents;
    int m_count = 0;
    QHash<char16_t, std::set<int>> m_by1;
    QHash<quint32, std::set<int>> m_by2;
};

} // namespace

qsizetype schemeLength(QStringView url)
{
    if (url.startsWith(u"http://", CI))
        return 7;
    if (url.startsWith(u"https://", CI))
        return 8;
    return 0;
}

namespace {

// Where the authority that begins at from ends: at the first "/", "?" or "#".
qsizetype authorityEnd(QStringView url, qsizetype from)
{
    for (qsizetype i = from; i < url.size(); ++i) {
        const char16_t c = url[i].unicode();
        if (c == u'/' || c == u'?' || c == u'#')
            return i;
    }
    return url.size();
}

// The port of an authority: the digits after its last ":" outside an IPv6 address's brackets;
// -1 for none. colon gets the place of that ":".
qint64 authorityPort(QStringView authority, qsizetype& colon)
{
    colon = authority.lastIndexOf(u':');
    if (colon < 0 || colon < authority.lastIndexOf(u']') || colon + 1 >= authority.size())
        return -1;
    qint64 port = 0;
    for (QChar c : authority.mid(colon + 1)) {
        if (c < u'0' || c > u'9' || port > 99999)
            return -1;
        port = port * 10 + (c.unicode() - u'0');
    }
    return port;
}

} // namespace

UrlParts resolveUrl(const QString& url)
{
    UrlParts parts;
    const qsizetype schemeEnd = schemeLength(url);
    parts.protocol = schemeEnd == 8 ? QStringLiteral("https://") : QStringLiteral("http://");
    const qsizetype pathStart = authorityEnd(url, schemeEnd);
    const QStringView authority = QStringView(url).mid(schemeEnd, pathStart - schemeEnd);
    qsizetype colon = -1;
    const qint64 port = authorityPort(authority, colon);
    if (port > 0) {
        parts.port = port;
        parts.host = authority.left(colon).toString();
    } else {
        parts.host = authority.toString();
    }

    qsizetype queryStart = url.size();
    for (QChar c : {QLatin1Char('?'), QLatin1Char('#')})
        if (const qsizetype at = url.indexOf(c, pathStart); at >= 0 && at < queryStart)
            queryStart = at;
    const qsizetype lastSlash = QStringView(url).mid(pathStart, queryStart - pathStart).lastIndexOf(u'/');
    if (lastSlash < 0) {
        parts.directory = QStringLiteral("/");
        parts.file = url.mid(pathStart);
    } else {
        parts.directory = url.mid(pathStart, lastSlash + 1);
        parts.file = url.mid(pathStart + lastSlash + 1);
    }
    parts.session = parts.host + parts.directory + parts.file;
    return parts;
}

namespace {

// The link as a browser takes it from an attribute: blanks and control characters around it
// cut, tabs and line breaks inside it dropped, a backslash before the query read as "/".
QString browserForm(const QString& link)
{
    const QString trimmed = trimmedLink(link);
    QString out;
    out.reserve(trimmed.size());
    bool inQuery = false;
    for (QChar c : trimmed) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u'?' || c == u'#')
            inQuery = true;
        out += c == u'\\' && !inQuery ? QChar(u'/') : c;
    }
    return out;
}

} // namespace

QString trimmedLink(const QString& link)
{
    const QStringView kept = text::trimmedWhere(link, [](QChar c) { return c.unicode() <= 0x20; });
    // Nothing to cut, as for nearly every link: the same text, shared.
    return kept.size() == link.size() ? link : kept.toString();
}

std::optional<QString> resolveLink(const QString& link, const QUrl& base)
{
    const QUrl target = base.resolved(QUrl(browserForm(link), QUrl::TolerantMode));
    const QString scheme = target.scheme();
    if (!target.isValid() || (scheme != u"http" && scheme != u"https") || target.host().isEmpty())
        return std::nullopt;
    QString url = target.toString(QUrl::FullyEncoded | QUrl::RemoveFragment);
    // A request names at least the root.
    if (target.path().isEmpty())
        url.insert(authorityEnd(url, scheme.size() + 3), QLatin1Char('/'));
    return encodeControlCharacters(url);
}

namespace {

bool isPlainLinkChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
           || u == u'.' || u == u'_' || u == u'~';
}

bool isDotSegment(QStringView segment)
{
    return segment == u"." || segment == u"..";
}

// Whether a segment of path, between its "/", is "." or "..": read in place, as this runs for
// every link.
bool holdsDotSegment(QStringView path)
{
    qsizetype start = 0;
    for (;;) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        if (isDotSegment(path.mid(start, end - start)))
            return true;
        if (end == path.size())
            return false;
        start = end + 1;
    }
}

// A character QUrl writes escaped in a path (or that ends it): " \"<>\\^`{|}#%".
bool isEncodedInPath(char16_t c)
{
    switch (c) {
    case u' ':
    case u'"':
    case u'<':
    case u'>':
    case u'\\':
    case u'^':
    case u'`':
    case u'{':
    case u'|':
    case u'}':
    case u'#':
    case u'%':
        return true;
    default:
        return false;
    }
}

// A base, parsed once for the links of its page.
struct ParsedBase {
    QString text;
    // Parsed only for a link that is not joined, which most pages lack.
    const QUrl& url() const
    {
        if (!parsed)
            parsed.emplace(text, QUrl::TolerantMode);
        return *parsed;
    }
    mutable std::optional<QUrl> parsed;
    // The base is already in the form QUrl gives (a lower-case scheme and host, a path without
    // dot segments, escapes or characters it would encode, no fragment): a plain link is then
    // only joined to it. The ends of its origin, its folder and its path.
    bool plain = false;
    qsizetype originEnd = 0, folderEnd = 0, pathEnd = 0;

    explicit ParsedBase(const QString& base)
        : text(base)
    {
        const qsizetype schemeEnd = base.startsWith(u"http://") ? 7 : base.startsWith(u"https://") ? 8 : 0;
        originEnd = schemeEnd == 0 ? -1 : base.indexOf(u'/', schemeEnd);
        if (originEnd < 0)
            return;
        for (QChar c : QStringView(base).mid(schemeEnd, originEnd - schemeEnd))
            if (c.isUpper() || c == u'?' || c == u'#')
                return;
        for (QChar c : QStringView(base).mid(originEnd))
            if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || isEncodedInPath(c.unicode()))
                return;
        pathEnd = base.indexOf(u'?', originEnd);
        if (pathEnd < 0)
            pathEnd = base.size();
        if (holdsDotSegment(QStringView(base).mid(originEnd, pathEnd - originEnd)))
            return;
        folderEnd = base.lastIndexOf(u'/', pathEnd - 1) + 1;
        plain = true;
    }

    // Most links are letters, digits and "-._~" in segments that are neither "." nor "..", with
    // perhaps a query of those and "=&", leading "./" and "../", a fragment, or the base's own
    // origin in front: joined to a plain base as QUrl would resolve them.
    std::optional<QString> join(QStringView link) const
    {
        if (!plain || link.isEmpty() || link.startsWith(u'#'))
            return std::nullopt;
        if (const qsizetype hash = link.indexOf(u'#'); hash >= 0)
            link.truncate(hash);
        if (link.size() > originEnd && link[originEnd] == u'/'
            && link.startsWith(QStringView(text).left(originEnd)))
            link = link.mid(originEnd);
        if (link.startsWith(u"//"))
            return std::nullopt;
        qsizetype folder = folderEnd;
        const qsizetype written = link.size();
        for (;;) {
            if (link.startsWith(u"./")) {
                link = link.mid(2);
            } else if (link.startsWith(u"../")) {
                link = link.mid(3);
                // One folder up; the root stays.
                if (folder > originEnd + 1)
                    folder = text.lastIndexOf(u'/', folder - 2) + 1;
            } else {
                break;
            }
        }
        if (link.size() < written && (link.startsWith(u'/') || link.startsWith(u'?')))
            return std::nullopt;
        qsizetype queryStart = link.size();
        for (qsizetype i = 0; i < link.size(); ++i) {
            const QChar c = link[i];
            if (c == u'?' && queryStart == link.size())
                queryStart = i;
            else if (!isPlainLinkChar(c) && !(i < queryStart ? c == u'/' : c == u'=' || c == u'&'))
                return std::nullopt;
        }
        if (holdsDotSegment(link.left(queryStart)))
            return std::nullopt;
        const qsizetype keep = link.startsWith(u'/') ? originEnd : link.startsWith(u'?') ? pathEnd : folder;
        QString url;
        url.reserve(keep + link.size());
        url.append(QStringView(text).left(keep)).append(link);
        return url;
    }
};

} // namespace

std::optional<QString> resolveLink(const QString& link, const QString& base)
{
    // The links of a page share its base: it is parsed once.
    thread_local std::optional<ParsedBase> last;
    if (!last || last->text != base)
        last.emplace(base);
    if (std::optional<QString> joined = last->join(link))
        return joined;
    return resolveLink(link, last->url());
}

QString requestForm(const QString& url)
{
    if (schemeLength(url) == 0)
        return encodeControlCharacters(url);
    return resolveLink(url, QUrl()).value_or(encodeControlCharacters(url));
}

namespace {

// The parts of a URL its site is made of: the host as written, and the port when it is not the
// scheme's default one (-1 then).
struct SiteParts {
    QStringView host;
    qint64 port = -1;
};

SiteParts sitePartsOf(const QString& url)
{
    const qsizetype schemeEnd = schemeLength(url);
    QStringView authority = QStringView(url).mid(schemeEnd, authorityEnd(url, schemeEnd) - schemeEnd);
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
        authority = authority.mid(at + 1);
    qsizetype colon = -1;
    const qint64 port = authorityPort(authority, colon);
    SiteParts parts{authority};
    if (colon >= 0 && colon > authority.lastIndexOf(u']') && (port >= 0 || colon + 1 == authority.size())) {
        parts.host = authority.left(colon);
        if (port >= 0 && port != (schemeEnd == 8 ? 443 : 80))
            parts.port = port;
    }
    return parts;
}

// ":" and the digits of a port.
struct PortText {
    char digits[24] = {':'};
    qsizetype size;
    explicit PortText(qint64 port)
        : size(std::to_chars(digits + 1, digits + sizeof digits, port).ptr - digits)
    {
    }
    QLatin1StringView view() const { return QLatin1StringView(digits, size); }
};

} // namespace

QString siteOf(const QString& url)
{
    const SiteParts parts = sitePartsOf(url);
    // Made in one piece: this runs for every page.
    QString site;
    site.reserve(parts.host.size() + 24);
    site.append(parts.host);
    site = std::move(site).toLower();
    if (parts.port >= 0)
        site.append(PortText(parts.port).view());
    return site;
}

bool isOnSite(const QString& url, const QString& site)
{
    const SiteParts parts = sitePartsOf(url);
    const QStringView host = parts.host;
    if (site.size() < host.size())
        return false;
    for (qsizetype i = 0; i < host.size(); ++i) {
        char16_t c = host[i].unicode();
        // Lower case beyond ASCII is the Unicode tables' business.
        if (c >= 0x80)
            return siteOf(url) == site;
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (site[i].unicode() != c)
            return false;
    }
    const QStringView rest = QStringView(site).mid(host.size());
    if (parts.port < 0)
        return rest.isEmpty();
    return rest == PortText(parts.port).view();
}

QString decodeLink(const QString& s)
{
    // The program's default encoding is UTF-8, which represents every character: the text is
    // taken as it is.
    if (!s.contains(QLatin1Char('%')))
        return s;
    return PercentDecoder(s).run();
}

QString encodeLink(const QString& s)
{
    QByteArray bytes = s.toLatin1();
    bytes.replace(" ", "%20");
    for (int code = 128; code <= 256; ++code) {
        const QByteArray utf8 = QString(QChar(char16_t(code))).toUtf8();
        bytes.replace(utf8, "%" + QByteArray::number(code, 16).toUpper());
    }
    return QString::fromLatin1(bytes);
}

QString washLink(const QString& s)
{
    QString t = s;
    for (QChar cut : {QLatin1Char('>'), QLatin1Char(')'), QLatin1Char('#')}) {
        const qsizetype at = t.indexOf(cut);
        if (at >= 0)
            t.truncate(at);
    }
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (QChar drop :
         {QLatin1Char('\''), QLatin1Char('{'), QLatin1Char('}'), QLatin1Char('"'), QLatin1Char('\n')})
        t.remove(drop);
    return t;
}

QString removeStartingChars(const QString& s, const QString& prefix)
{
    if (prefix.isEmpty())
        return s;
    qsizetype from = 0;
    while (QStringView(s).mid(from).startsWith(prefix, CI))
        from += prefix.size();
    return s.mid(from);
}

namespace {

// Most links already have the key's form: a lower-case http or https scheme and host, a path
// that starts with "/" and holds no "//", no fragment and no default port.
bool inKeyForm(const QString& url)
{
    qsizetype at = 0;
    QLatin1StringView defaultPort;
    if (url.startsWith(QLatin1StringView("http://"))) {
        at = 7;
        defaultPort = QLatin1StringView(":80");
    } else if (url.startsWith(QLatin1StringView("https://"))) {
        at = 8;
        defaultPort = QLatin1StringView(":443");
    } else {
        return false;
    }
    qsizetype pathStart = -1;
    for (qsizetype i = at; i < url.size(); ++i) {
        const char16_t c = url[i].unicode();
        if (c == u'#')
            return false;
        if (pathStart >= 0) {
            if (c == u'/' && i > pathStart && url[i - 1] == u'/')
                return false;
        } else if (c == u'/') {
            pathStart = i;
        } else if (c == u'?' || c >= 0x80 || (c >= u'A' && c <= u'Z')) {
            return false;
        }
    }
    if (pathStart < 0)
        return false;
    const QStringView authority = QStringView(url).mid(at, pathStart - at);
    return !authority.endsWith(defaultPort) && !authority.endsWith(u':');
}

} // namespace

QString knownLinkKey(const QString& url)
{
    if (inKeyForm(url))
        return url;
    QString scheme = QStringLiteral("http");
    QString rest = url;
    for (const char* known : {"http://", "https://"}) {
        if (url.startsWith(QLatin1String(known), CI)) {
            scheme = QLatin1String(known).chopped(3);
            rest = url.mid(qsizetype(qstrlen(known)));
            break;
        }
    }
    if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0)
        rest.truncate(hash);
    qsizetype pathStart = rest.size();
    for (QChar c : {QLatin1Char('/'), QLatin1Char('?')})
        if (const qsizetype at = rest.indexOf(c); at >= 0 && at < pathStart)
            pathStart = at;
    QString authority = rest.left(pathStart).toLower();
    QString path = rest.mid(pathStart);

    const QString defaultPort = scheme == u"https" ? QStringLiteral(":443") : QStringLiteral(":80");
    if (authority.endsWith(defaultPort))
        authority.chop(defaultPort.size());
    else if (authority.endsWith(QLatin1Char(':')))
        authority.chop(1);

    QString collapsed;
    collapsed.reserve(path.size() + 1);
    for (QChar c : path)
        if (!(c == u'/' && collapsed.endsWith(QLatin1Char('/'))))
            collapsed += c;
    if (!collapsed.startsWith(QLatin1Char('/')))
        collapsed.prepend(QLatin1Char('/'));
    const QString key = scheme + QStringLiteral("://") + authority + collapsed;
    // Most links already have the key's form: the register then shares the queue row's text.
    return key == url ? url : key;
}

QString encodeControlCharacters(const QString& url)
{
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::none_of(url.begin(), url.end(), isControl))
        return url;
    QString out;
    out.reserve(url.size() + 8);
    for (QChar c : url) {
        if (isControl(c))
            out += u'%' + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
            out += c;
    }
    return out;
}

std::optional<QString> resolveLocation(const QString& location, const QString& requestUrl)
{
    const QString value = location.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    // Read as any link: the escapes as the server wrote them.
    return resolveLink(value, requestUrl);
}

} // namespace ferrovane::analysis
