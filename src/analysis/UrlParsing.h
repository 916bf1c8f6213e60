// Taking a URL apart into the parts a connection works with, and the small link-text functions
// the link search and file saving share. Comparisons and searches ignore letter case.
#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace ferrovane::analysis {

// The parts of the URL a connection is about to fetch.
struct UrlParts {
    QString protocol;  // "http://" or "https://"
    QString host;      // without the port text
    qint64 port = 0;   // the port written in the URL's authority; 0 for none
    QString directory; // begins and ends with "/"
    QString file;      // the last segment, query and fragment included
    QString session;   // host + directory + file

    bool operator==(const UrlParts&) const = default;
};

// The host and port come from the authority alone (up to the first "/", "?" or "#"); the directory
// is the path up to its last "/", "/" for an empty path; the file is the rest of the path with the
// query and fragment. So the parts put together again give the URL as written.
UrlParts resolveUrl(const QString& url);

// No URL longer than this is queued.
inline constexpr qsizetype kMaxQueuedUrlLength = 2048;

// link without the blanks and control characters around it; a no-break space is no blank here.
QString trimmedLink(const QString& link);

// The URL a link names, resolved against base (an absolute http or https URL) as a browser does
// by RFC 3986: dot segments removed, a query-only link kept on the base's path, the fragment
// dropped. Percent escapes stay as written; raw non-ASCII characters, blanks and what else a URL
// cannot hold are percent-encoded as UTF-8. Blanks and control characters around the link are
// cut, tabs and line breaks inside it dropped, backslashes before the query read as "/". Nothing
// for a link that names no http or https URL with a host.
std::optional<QString> resolveLink(const QString& link, const QUrl& base);
std::optional<QString> resolveLink(const QString& link, const QString& base);

// An absolute http or https URL in the form it is requested in (as resolveLink gives it); any
// other text with its control characters encoded.
QString requestForm(const QString& url);

// The site a URL belongs to: its host in lower case, and ":" and its port unless that is the
// scheme's default one (80 for http, 443 for https, so http://h/ and https://h/ are one site).
QString siteOf(const QString& url);
// siteOf(url) == site, for the many links of a page, without making the text.
bool isOnSite(const QString& url, const QString& site);

// The length of the scheme text a URL begins with: 7 for "http://", 8 for "https://" (any
// case), 0 for any other.
qsizetype schemeLength(QStringView url);

// Decodes the percent escapes of s from the last "%" to the first, each in the text as changed
// by the ones before it; every escape becomes the one character whose code is its value.
QString decodeLink(const QString& s);

// Blanks as "%20" and the characters 128 to 256 in their UTF-8 spelling as "%" and hex digits.
QString encodeLink(const QString& s);

// Cuts a link at ">", ")" and "#", turns backslashes into slashes and drops quotes, braces and
// line feeds.
QString washLink(const QString& s);

// s without every repetition of prefix at its start.
QString removeStartingChars(const QString& s, const QString& prefix);

// The form under which a crawl remembers a URL it has met, whichever way the URL came (a start
// row, a link on a page, a redirect target): scheme and host in lower case, "http://" for an
// address written without a scheme, the scheme's default port left out, the fragment cut off,
// runs of "/" after the host made single and "/" for an empty path.
QString knownLinkKey(const QString& url);

// url with every control character (codes 0 to 31 and 127) written as a percent escape, so no
// raw line break or tab ever stands in a queued URL, a request or a log line.
QString encodeControlCharacters(const QString& url);

// The URL a redirect's Location value names, resolved against the URL of the request that got
// it as resolveLink resolves a link: percent escapes stay escaped, the fragment is dropped. Nothing for a
// value that names another scheme than http or https, or no URL at all.
std::optional<QString> resolveLocation(const QString& location, const QString& requestUrl);

} // namespace ferrovane::analysis
