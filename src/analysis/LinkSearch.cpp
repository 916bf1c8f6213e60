// The walk through a page and the pipeline every link found goes through.
#include "analysis/LinkSearch.h"

#include <optional>

#include <QRegularExpression>

#include "analysis/CharacterReferences.h"
#include "analysis/UrlParsing.h"
#include "analysis/cURLExtractor.h"
#include "base/TextUtils.h"

namespace ferrovane::analysis {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

bool readsAs(const QString& cell, double number)
{
    return text::leadingNumber(cell) == number;
}

// The last segment of a URL's path, without the query: what its file type is read from.
QStringView lastPathSegment(const QString& url)
{
    qsizetype end = url.indexOf(QLatin1Char('?'));
    if (end < 0)
        end = url.size();
    const QStringView path = QStringView(url).left(end);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The extension the file-type map is asked about: "." and the text after the last "." of the
// segment, cut before ";"; "" for a segment without one.
QString extensionOf(QStringView segment)
{
    if (const qsizetype at = segment.indexOf(u';'); at >= 0)
        segment.truncate(at);
    const qsizetype dot = segment.lastIndexOf(u'.');
    return dot < 0 ? QString() : segment.mid(dot).toString();
}

// address.contains("//"), without the setup of a string search for every link.
bool holdsDoubleSlash(QStringView address)
{
    for (qsizetype at = address.indexOf(u'/'); at >= 0 && at + 1 < address.size();
         at = address.indexOf(u'/', at + 2))
        if (address[at + 1] == u'/')
            return true;
    return false;
}

// A URL without its scheme, with runs of "/" made single as the skip rules and the deeper test
// read it.
QString linkAddress(const QString& url)
{
    QString address = url.mid(url.indexOf(QLatin1String("://")) + 3);
    if (holdsDoubleSlash(address))
        address.replace(QLatin1String("//"), QLatin1String("/"));
    return address;
}

// The folder of the page, as a link address: the page's URL without its scheme, up to the last
// "/" of its path.
QString folderAddress(const QString& pageUrl)
{
    const QString address = linkAddress(pageUrl);
    qsizetype end = address.indexOf(QLatin1Char('?'));
    if (end < 0)
        end = address.size();
    return address.left(address.lastIndexOf(QLatin1Char('/'), end - 1) + 1);
}

// The site and folder of the page whose links are being filtered, worked out once for them all.
struct PageSite {
    QString referer, site, folder;
};

const PageSite& pageSite(const QString& referer)
{
    thread_local PageSite last;
    if (last.referer != referer || last.site.isNull()) {
        last.referer = referer;
        last.site = siteOf(referer);
        last.folder = folderAddress(referer);
    }
    return last;
}

// The relative form sent with a queued URL: the link as the page wrote it when the URL ends with
// it, else the URL's path and query on the page's own site, else the URL without its scheme.
QString relativeForm(QString written, const QString& url, bool external)
{
    if (const qsizetype hash = written.indexOf(QLatin1Char('#')); hash >= 0)
        written.truncate(hash);
    written = removeStartingChars(written, QStringLiteral("./"));
    const bool namesHost = written.startsWith(QLatin1String("//")) || written.contains(QLatin1String("://"));
    if (!written.isEmpty() && !namesHost && !written.startsWith(QLatin1Char('.')) && url.endsWith(written))
        return url.right(written.size());
    const qsizetype authority = url.indexOf(QLatin1String("://")) + 3;
    return external ? url.mid(authority) : url.mid(url.indexOf(QLatin1Char('/'), authority));
}

// A link that names a scheme at its start ("javascript:", "data:", "tel:" ...). Only http and
// https links are followed; any other would be queued as a path below the page.
bool namesOtherScheme(const QString& candidate)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return schemeLength(candidate) == 0 && scheme.match(candidate).hasMatch();
}

// The lead-in of a match ends in an attribute whose quoted value is empty (href="" or href='').
bool isEmptyQuotedValue(QStringView leadIn)
{
    const qsizetype equals = leadIn.lastIndexOf(u'=');
    if (equals < 0)
        return false;
    const QStringView value = leadIn.mid(equals + 1).trimmed();
    return value.startsWith(QLatin1String("\"\"")) || value.startsWith(QLatin1String("''"));
}

// The rest of a numeric reference such as "&#38;" from its "#", and the link characters after it;
// a match says that a reference begins there.
const QRegularExpression& numericReferenceOn()
{
    static const QRegularExpression more(
        QStringLiteral("\\G#(?:[0-9]{1,7}|[xX][0-9a-fA-F]{1,6});[^\\s#\"'>]*"));
    return more;
}

// The link pattern stops at "#", which also begins a numeric reference: a link that stops at "&"
// followed by one goes on through it. Returns where the link now ends.
qsizetype extendOverNumericReferences(const QString& html, QString& link, qsizetype end)
{
    const QRegularExpression& more = numericReferenceOn();
    while (link.endsWith(QLatin1Char('&')) && end < html.size() && html.at(end) == u'#') {
        const QRegularExpressionMatch m = more.match(html, end);
        if (!m.hasMatch())
            break;
        link += m.captured(0);
        end = m.capturedEnd();
    }
    return end;
}

// True when a rule drops the link address. Every enabled rule is tested.
// A rule is compared with the URL without its scheme, or with the whole URL when the rule itself
// starts with a scheme, as a user copies an address from the browser.
bool isSkipped(const QString& addressWithoutScheme, const QString& url, const StringTable& rules)
{
    bool skipped = false;
    for (int row = 1; row <= rules.lastRow(); ++row) {
        if (!readsAs(rules.at(row, 3), 1))
            continue;
        const QString& code = rules.at(row, 1);
        const QString& pattern = rules.at(row, 2);
        const QString& address = schemeLength(pattern) > 0 ? url : addressWithoutScheme;
        // An empty pattern counts as found everywhere.
        if (code == u"0")
            skipped |= address.startsWith(pattern, CI);
        else if (code == u"1")
            skipped |= address.endsWith(pattern, CI);
        else if (code == u"2")
            skipped |= address.contains(pattern, CI);
        else if (code == u"3")
            skipped |= !address.contains(pattern, CI);
        else if (code == u"4")
            skipped |= text::equalsIgnoringCase(address, pattern);
        else if (code == u"5")
            skipped |= !text::equalsIgnoringCase(address, pattern);
    }
    return skipped;
}

} // namespace

LinkVerdict filterLink(SearchKind kind, const QString& linkText, const PageContext& page, LinkSink& sink)
{
    const bool pageLinks = kind == SearchKind::PageLinks;
    // An attribute value is HTML text first ("&amp;" stands for "&"), then a URL.
    const QString written = trimmedLink(decodeCharacterReferences(linkText));
    if (written.isEmpty())
        return LinkVerdict::Empty;

    // Decided on the link as written: resolved, "javascript:" could pass for a path.
    // Every scheme is written with a ":", which most links, relative ones, lack.
    if (written.contains(QLatin1Char(':'))) {
        for (const char* scheme : {"file://", "ftp://", "mailto:"})
            if (text::indexOfIgnoringCase(written, QLatin1StringView(scheme)) >= 0)
                return LinkVerdict::Scheme;
        if (namesOtherScheme(written))
            return LinkVerdict::Scheme;
    }

    std::optional<QString> resolved = resolveLink(written, page.base.isEmpty() ? page.referer : page.base);
    if (!resolved)
        return LinkVerdict::Scheme;
    QString url = std::move(*resolved);
    // A resource of an https page is fetched over https.
    if (!pageLinks && page.referer.startsWith(QLatin1String("https://"), CI)
        && url.startsWith(QLatin1String("http://")))
        url.insert(4, QLatin1Char('s'));

    // A segment without an extension is a page.
    bool noParse = false;
    const QString extension = extensionOf(lastPathSegment(url));
    if (!(pageLinks && extension.isEmpty())) {
        const StringTable& map = *notNil(page.fileTypes);
        bool admitted = false;
        for (int row = 1; row <= map.lastRow() && !admitted && !extension.isEmpty(); ++row) {
            if (!text::equalsIgnoringCase(map.at(row, 3), extension))
                continue;
            admitted = readsAs(map.at(row, 7), 1) || (pageLinks && readsAs(map.at(row, 8), 1));
            if (admitted && pageLinks)
                noParse = readsAs(map.at(row, 8), 0);
        }
        if (!admitted)
            return LinkVerdict::FileType;
    }

    const QString address = linkAddress(url);
    if (isSkipped(address, url, *notNil(page.skipRules)))
        return LinkVerdict::Skipped;

    // One site is one host and one port.
    const PageSite& own = pageSite(page.referer);
    const bool external = !isOnSite(url, own.site);
    // Deeper means below the page's folder, whatever the page's own file name.
    const bool deeper = pageLinks && (noParse || address.startsWith(own.folder, CI));
    const qint64 secure = url.startsWith(QLatin1String("https://")) ? 1 : 0;

    if (sink.isKnown(url))
        return LinkVerdict::Known;

    if (external && page.allowExternal < 1)
        return LinkVerdict::External;
    if (pageLinks) {
        if (!(page.depth < page.depthLevel || page.depthLevel == kUnlimitedDepth))
            return LinkVerdict::Depth;
        if (!(page.onlyDeeper == 0 || (page.onlyDeeper == 1 && deeper) || page.allowExternal >= 1))
            return LinkVerdict::NotDeeper;
    }
    if (url.size() > kMaxQueuedUrlLength) {
        sink.refuseTooLong(url);
        return LinkVerdict::TooLong;
    }

    QueuedLink queued;
    queued.link = relativeForm(written, url, external);
    queued.url = std::move(url);
    queued.secure = secure;
    queued.depth = page.depth + 1;
    queued.noParse = noParse;
    sink.queue(queued);
    return LinkVerdict::Queued;
}

QString matchedLink(const QString& html, const LinkMatch& m, qsizetype* end)
{
    QString link;
    qsizetype stop = m.capturedEnd(2);
    // The quote the value opens with: the last one of the lead-in, blanks after it aside.
    const QStringView leadIn = m.capturedView(1);
    qsizetype i = leadIn.size();
    while (i > 0 && leadIn[i - 1].unicode() <= 0x20)
        --i;
    const QChar quote = i > 0 ? leadIn[i - 1] : QChar();
    const qsizetype close = quote == u'"' || quote == u'\'' ? html.indexOf(quote, m.capturedStart(2))
                                                            : qsizetype(-1);
    if (close >= 0) {
        link = html.mid(m.capturedStart(2), close - m.capturedStart(2));
        stop = close;
        for (qsizetype hash = link.indexOf(QLatin1Char('#')); hash >= 0;
             hash = link.indexOf(QLatin1Char('#'), hash + 1)) {
            if (!(hash > 0 && link[hash - 1] == u'&' && numericReferenceOn().match(link, hash).hasMatch())) {
                link.truncate(hash);
                break;
            }
        }
    } else {
        link = m.captured(2);
        stop = extendOverNumericReferences(html, link, stop);
    }
    if (end)
        *end = stop;
    return link;
}

QString tooLongLogLine(const QString& url)
{
    return QStringLiteral("Not queued, longer than %1 characters (%2): ")
               .arg(kMaxQueuedUrlLength)
               .arg(url.size())
           + url;
}

QString pageBase(const QString& baseHrefValue, const QString& pageUrl)
{
    return resolveLink(decodeCharacterReferences(baseHrefValue), pageUrl).value_or(QString());
}

QString pageBaseOf(cURLExtractor& extractor, const QString& html, const QString& htmlTemplate,
                   const QString& pageUrl)
{
    return extractor.PageBase(html, htmlTemplate,
                              [&](const LinkMatch& m) { return pageBase(matchedLink(html, m), pageUrl); });
}

void walkPage(cURLExtractor& extractor, const QString& html, const QString& tag, const QString& attribute,
              const QString& templ, const std::function<bool(const QString&)>& onLink)
{
    extractor.SetPattern(tag, attribute, templ);
    LinkMatch m = extractor.Search(html);
    while (m.hasMatch()) {
        qsizetype end = m.capturedEnd(2);
        if (isEmptyQuotedValue(m.capturedView(1))) {
            // href="" names no link; what the pattern took for one is the next attribute.
            end = m.capturedStart(2);
        } else if (!onLink(matchedLink(html, m, &end))) {
            return;
        }
        extractor.SetSearchPosition(end);
        m = extractor.SearchNext();
    }
}

bool searchPage(cURLExtractor& extractor, SearchKind kind, const QString& html, const QString& tag,
                const QString& attribute, const QString& templ, const PageContext& page, LinkSink& sink)
{
    bool cancelled = false;
    walkPage(extractor, html, tag, attribute, templ, [&](const QString& link) {
        const LinkVerdict verdict = filterLink(kind, link, page, sink);
        // A page link dropped for its type or scheme goes straight on to the next match.
        const bool droppedEarly = verdict == LinkVerdict::Empty || verdict == LinkVerdict::FileType
                                  || verdict == LinkVerdict::Scheme;
        if (!(kind == SearchKind::PageLinks && droppedEarly) && sink.cancelRequested())
            cancelled = true;
        return !cancelled;
    });
    return !cancelled;
}

bool pageLinksAllowed(const GateInput& in)
{
    return in.extractLinks == 1
           && (text::equalsIgnoringCase(in.host, in.startingHost) || in.allowExternal == 2)
           && (in.depth < in.depthLevel || in.depthLevel == kUnlimitedDepth) && in.depthLevel > 0;
}

const SearchSpec kResourceSearches[14] = {
    {SearchKind::Resources, "IMG", "SRC", 0},
    {SearchKind::Resources, "IMG", "LOWSRC", 0},
    {SearchKind::Resources, "IMG", "DYNSRC", 0},
    {SearchKind::Resources, "EMBED", "SRC", 0},
    {SearchKind::Resources, "INPUT", "SRC", 0},
    {SearchKind::Resources, "XML", "SRC", 0},
    {SearchKind::Resources, "BODY", "BACKGROUND", 0},
    {SearchKind::Resources, "TABLE", "BACKGROUND", 0},
    {SearchKind::Resources, "TD", "BACKGROUND", 0},
    {SearchKind::Resources, "SCRIPT", "SRC", 0},
    {SearchKind::Resources, "APPLET", "CODEBASE", 0},
    {SearchKind::Resources, "BGSOUND", "SRC", 0},
    {SearchKind::Resources, "URL", "", 1},
    {SearchKind::Resources, "@IMPORT", "", 2},
};

const SearchSpec kPageLinkSearches[6] = {
    {SearchKind::PageLinks, "A", "HREF", 0},    {SearchKind::PageLinks, "LINK", "HREF", 0},
    {SearchKind::PageLinks, "META", "URL", 0},  {SearchKind::PageLinks, "AREA", "HREF", 0},
    {SearchKind::PageLinks, "FRAME", "SRC", 0}, {SearchKind::PageLinks, "IFRAME", "SRC", 0},
};

} // namespace ferrovane::analysis
