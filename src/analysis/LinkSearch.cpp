// The walk through a page and the pipeline every link found goes through.
#include "analysis/LinkSearch.h"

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

QString lastSlashField(const QString& s)
{
    return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1);
}

// The extension the file-type map is asked about: "." and the text after the last "." of the
// last "/"-field, cut before "?" and then before ";".
QString extensionOf(const QString& candidate)
{
    QString name = lastSlashField(candidate);
    for (QChar cut : {QLatin1Char('?'), QLatin1Char(';')}) {
        const qsizetype at = name.indexOf(cut);
        if (at >= 0)
            name.truncate(at);
    }
    return QLatin1Char('.') + name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// A link that names a scheme at its start ("javascript:", "data:", "tel:" ...). Only http and
// https links are followed; any other would be queued as a path below the page.
bool namesOtherScheme(const QString& candidate)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (!scheme.match(candidate).hasMatch())
        return false;
    return !candidate.startsWith(QLatin1String("http://"), CI) && !candidate.startsWith(QLatin1String("https://"), CI);
}

// Percent escapes decoded except those of "/", "?", "#" and "%": decoded, they would make
// another URL of the link.
QString decodeLinkKeepingReserved(const QString& link)
{
    static const QRegularExpression reserved(QStringLiteral("%(2[fF]|3[fF]|23|25)"));
    if (!link.contains(reserved))
        return decodeLink(link);
    QString out;
    qsizetype from = 0;
    for (auto it = reserved.globalMatch(link); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += decodeLink(link.mid(from, m.capturedStart() - from)) + m.captured(0);
        from = m.capturedEnd();
    }
    return out + decodeLink(link.mid(from));
}

// The lead-in of a match ends in an attribute whose quoted value is empty (href="" or href='').
bool isEmptyQuotedValue(const QString& leadIn)
{
    const qsizetype equals = leadIn.lastIndexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    const QString value = leadIn.mid(equals + 1).trimmed();
    return value.startsWith(QLatin1String("\"\"")) || value.startsWith(QLatin1String("''"));
}

// The link pattern stops at "#", which also begins a numeric reference such as "&#38;": a link
// that stops at "&" followed by one goes on through it. Returns where the link now ends.
qsizetype extendOverNumericReferences(const QString& html, QString& link, qsizetype end)
{
    static const QRegularExpression more(QStringLiteral("\\G#(?:[0-9]{1,7}|[xX][0-9a-fA-F]{1,6});[^\\s#\"'>]*"));
    while (link.endsWith(QLatin1Char('&')) && end < html.size() && html.at(end) == u'#') {
        const QRegularExpressionMatch m = more.match(html, end);
        if (!m.hasMatch())
            break;
        link += m.captured(0);
        end = m.capturedEnd();
    }
    return end;
}

struct Normalised {
    QString address;
    QString form;
    bool external = false;
    qint64 secure = 0;
};

Normalised normalise(const QString& candidate, const PageContext& page)
{
    Normalised n;
    const QString dotSlash = QStringLiteral("./");
    for (const auto& [scheme, secure] : {std::pair{QStringLiteral("http://"), 0}, std::pair{QStringLiteral("https://"), 1}}) {
        if (!candidate.startsWith(scheme, CI))
            continue;
        n.address = removeStartingChars(candidate.mid(scheme.size()), dotSlash);
        if (text::equalsIgnoringCase(text::nthField(n.address, u"/", 1), page.host)) {
            n.form = text::replaceFirst(n.address, page.host, u"");
        } else {
            n.form = n.address;
            n.external = true;
        }
        n.secure = secure;
        return n;
    }

    const QString rest = removeStartingChars(candidate, dotSlash);
    const QString up = QStringLiteral("../");
    if (rest.contains(up)) {
        const int keep = text::countFields(page.directory, u"/") - text::countFields(rest, up);
        QString prefix;
        for (int k = 1; k <= keep; ++k)
            prefix += text::nthField(page.directory, u"/", k) + QLatin1Char('/');
        if (!prefix.endsWith(QLatin1Char('/')))
            prefix += QLatin1Char('/');
        n.form = prefix + QString(rest).remove(up);
        n.address = page.host + (page.host.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + n.form;
    } else if (rest.startsWith(QLatin1Char('/'))) {
        n.address = page.host + rest;
        n.form = rest;
    } else {
        n.address = page.host + page.directory + rest;
        n.form = rest;
    }
    // A relative link keeps the page's scheme.
    n.secure = page.secure ? 1 : 0;
    return n;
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
        const bool withScheme = pattern.startsWith(QLatin1String("http://"), CI)
            || pattern.startsWith(QLatin1String("https://"), CI);
        const QString& address = withScheme ? url : addressWithoutScheme;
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
    QString candidate = encodeControlCharacters(decodeLinkKeepingReserved(decodeCharacterReferences(linkText)));
    const QString slash(QLatin1Char('/'));
    if (candidate.isEmpty())
        return LinkVerdict::Empty;

    // Decided on the link as written: with a base in front, "javascript:" would pass for a path.
    // Every scheme is written with a ":", which most links, relative ones, lack.
    if (candidate.contains(QLatin1Char(':'))) {
        for (const char* scheme : {"file://", "ftp://", "mailto:"})
            if (candidate.contains(QLatin1String(scheme), CI))
                return LinkVerdict::Scheme;
        if (namesOtherScheme(candidate))
            return LinkVerdict::Scheme;
    }

    // "//host/x" names another host over the page's own scheme; so does a base written so.
    const auto withScheme = [&page](QString s) {
        if (s.startsWith(QLatin1String("//")))
            s.prepend(page.secure ? QStringLiteral("https:") : QStringLiteral("http:"));
        return s;
    };
    candidate = withScheme(candidate);

    if (pageLinks && !candidate.endsWith(slash)) {
        const bool lastHasDot = lastSlashField(candidate).contains(QLatin1Char('.'));
        const bool bareHost = candidate.contains(QLatin1String("://"))
                              && !text::nthField(candidate, u"://", 2).contains(slash);
        if (!lastHasDot || bareHost)
            candidate += slash;
    }

    if (!page.base.isEmpty() && !candidate.contains(QLatin1String("://"))) {
        for (const char* lead : {"../", "./", "/"})
            if (candidate.startsWith(QLatin1String(lead)))
                candidate.remove(0, qsizetype(qstrlen(lead)));
        candidate = withScheme(page.base) + candidate;
    }

    bool noParse = false;
    if (!(pageLinks && candidate.endsWith(slash))) {
        const QString extension = extensionOf(candidate);
        const StringTable& map = *notNil(page.fileTypes);
        bool admitted = false;
        for (int row = 1; row <= map.lastRow() && !admitted; ++row) {
            if (!text::equalsIgnoringCase(map.at(row, 3), extension))
                continue;
            admitted = readsAs(map.at(row, 7), 1) || (pageLinks && readsAs(map.at(row, 8), 1));
            if (admitted && pageLinks)
                noParse = readsAs(map.at(row, 8), 0);
        }
        if (!admitted)
            return LinkVerdict::FileType;
    }

    Normalised n = normalise(candidate, page);
    n.address.replace(QLatin1String("//"), slash);
    n.form.replace(QLatin1String("//"), slash);

    // A resource of an https page is fetched over https.
    if (!pageLinks && page.referer.startsWith(QLatin1String("https://"), CI))
        n.secure = 1;
    // Built to its exact size: a queued link keeps this text for the whole crawl.
    const QLatin1String scheme(n.secure == 1 ? "https://" : "http://");
    QString url;
    url.reserve(scheme.size() + n.address.size());
    url.append(scheme).append(n.address);

    if (isSkipped(n.address, url, *notNil(page.skipRules)))
        return LinkVerdict::Skipped;

    // Deeper means below the page's folder, whatever the page's own file name.
    const bool deeper = pageLinks && (n.address.startsWith(page.host + page.directory, CI) || noParse);

    if (sink.isKnown(url))
        return LinkVerdict::Known;

    if (pageLinks) {
        if (n.external && page.allowExternal < 1)
            return LinkVerdict::External;
        if (!(page.depth < page.depthLevel || page.depthLevel == kUnlimitedDepth))
            return LinkVerdict::Depth;
        if (!(page.onlyDeeper == 0 || (page.onlyDeeper == 1 && deeper) || page.allowExternal >= 1))
            return LinkVerdict::NotDeeper;
    }

    QueuedLink queued;
    queued.link = n.form;
    queued.url = url;
    queued.secure = n.secure;
    queued.depth = page.depth + 1;
    queued.noParse = noParse;
    sink.queue(queued);
    return LinkVerdict::Queued;
}

void walkPage(cURLExtractor& extractor, const QString& html, const QString& tag, const QString& attribute,
              const QString& templ, const std::function<bool(const QString&)>& onLink)
{
    extractor.SetPattern(tag, attribute, templ);
    LinkMatch m = extractor.Search(html);
    while (m.hasMatch()) {
        qsizetype end = m.capturedEnd(2);
        if (isEmptyQuotedValue(m.captured(1))) {
            // href="" names no link; what the pattern took for one is the next attribute.
            end = m.capturedStart(2);
        } else {
            QString link = m.captured(2);
            end = extendOverNumericReferences(html, link, end);
            if (!onLink(link))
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
        const bool droppedEarly =
            verdict == LinkVerdict::Empty || verdict == LinkVerdict::FileType || verdict == LinkVerdict::Scheme;
        if (!(kind == SearchKind::PageLinks && droppedEarly) && sink.cancelRequested())
            cancelled = true;
        return !cancelled;
    });
    return !cancelled;
}

bool pageLinksAllowed(const GateInput& in)
{
    return in.extractLinks == 1 && (text::equalsIgnoringCase(in.host, in.startingHost) || in.allowExternal == 2)
           && (in.depth < in.depthLevel || in.depthLevel == kUnlimitedDepth) && in.depthLevel > 0;
}

const SearchSpec kResourceSearches[14] = {
    {SearchKind::Resources, "IMG", "SRC", 0},          {SearchKind::Resources, "IMG", "LOWSRC", 0},
    {SearchKind::Resources, "IMG", "DYNSRC", 0},       {SearchKind::Resources, "EMBED", "SRC", 0},
    {SearchKind::Resources, "INPUT", "SRC", 0},        {SearchKind::Resources, "XML", "SRC", 0},
    {SearchKind::Resources, "BODY", "BACKGROUND", 0},  {SearchKind::Resources, "TABLE", "BACKGROUND", 0},
    {SearchKind::Resources, "TD", "BACKGROUND", 0},    {SearchKind::Resources, "SCRIPT", "SRC", 0},
    {SearchKind::Resources, "APPLET", "CODEBASE", 0},  {SearchKind::Resources, "BGSOUND", "SRC", 0},
    {SearchKind::Resources, "URL", "", 1},             {SearchKind::Resources, "@IMPORT", "", 2},
};

const SearchSpec kPageLinkSearches[6] = {
    {SearchKind::PageLinks, "A", "HREF", 0},    {SearchKind::PageLinks, "LINK", "HREF", 0},
    {SearchKind::PageLinks, "META", "URL", 0},  {SearchKind::PageLinks, "AREA", "HREF", 0},
    {SearchKind::PageLinks, "FRAME", "SRC", 0}, {SearchKind::PageLinks, "IFRAME", "SRC", 0},
};

} // namespace ferrovane::analysis
