// Test-only stand-ins for the connection's page-analysis members, so the engine's tests link
// without page analysis. Link_Resolve takes a URL apart as page analysis does; the others do
// nothing but record that they ran.
#include "AnalysisStub.h"

#include "base/TextUtils.h"
#include "engine/HTTP_Socket.h"

namespace ferrovane::testing {
AnalysisCalls& analysisCalls()
{
    static AnalysisCalls calls;
    return calls;
}
} // namespace ferrovane::testing

using ferrovane::testing::analysisCalls;
namespace text = ferrovane::text;

void HTTP_Socket::Link_Resolve(const QString& url)
{
    QString rest;
    if (url.startsWith(u"http://", Qt::CaseInsensitive)) {
        CurrentProtocol = QStringLiteral("http://");
        rest = text::nthField(url, u"http://", 2);
    } else if (url.startsWith(u"https://", Qt::CaseInsensitive)) {
        CurrentProtocol = QStringLiteral("https://");
        rest = text::nthField(url, u"https://", 2);
    } else {
        CurrentProtocol = QStringLiteral("http://");
        rest = url;
    }
    CurrentURL.clear();
    CurrentPath.clear();
    if (!rest.contains(u':')) {
        // Zero stands for an address that names no port.
        CurrentPort = 0;
    } else {
        // The port is what lies between the first colon and the next slash: "h.example:8443/q"
        // gives "8443". It is then cut out of rest, so that the host below becomes "h.example".
        const QString portText = text::nthField(text::nthField(rest, u":", 2), u"/", 1);
        CurrentPort = text::leadingInteger(portText);
        if (CurrentPort > 0)
            rest = text::replaceFirst(rest, QString(u':' + portText), u"");
    }
    if (!rest.contains(u'/')) {
        CurrentHost = rest;
        CurrentURL = QStringLiteral("/");
    } else {
        // For "h.example/a/b/c.html" n is 4: field 1 is the host, fields 2 and 3 build "/a/b/",
        // and field 4 is the file. An address that ends in a slash leaves CurrentPath empty.
        const int n = text::countFields(rest, u"/");
        CurrentHost = text::nthField(rest, u"/", 1);
        CurrentURL = QStringLiteral("/");
        for (int k = 2; k <= n - 1; ++k)
            CurrentURL += text::nthField(rest, u"/", k) + u'/';
        CurrentPath = text::nthField(rest, u"/", n);
    }
    Session_URL = CurrentHost + CurrentURL + CurrentPath;
}

void HTTP_Socket::Link_Parse(const QString& html)
{
    analysisCalls().parsed << html;
    analysisCalls().titles << CurrentPageTitle;
}

void HTTP_Socket::Mail_Extract(const QString&) {}
void HTTP_Socket::Link_SeekLinks(const QString&, const QString&, const QString&, const QString&) {}
void HTTP_Socket::Link_SeekData(const QString&, const QString&, const QString&, const QString&) {}
bool HTTP_Socket::Link_isDuplicate(const QString&)
{
    return false;
}

void HTTP_Socket::Link_Save(const QString& url, const QByteArray& content, const QString& mimeType, const QString&,
                            bool write)
{
    analysisCalls().saved << (url + u'|' + mimeType + u'|' + (write ? u'w' : u'-') + u'|' + QString::fromUtf8(content));
    // Without write the call is a question about the file, answered through these two members.
    // With write they keep their former values.
    if (!write) {
        File_Exists = analysisCalls().fileExists;
        File_ModificationDate = analysisCalls().fileModified;
    }
}

QString HTTP_Socket::Link_Relink(const QString&, const QString& html)
{
    return html;
}
QString HTTP_Socket::Link_RemoveStartingChars(const QString& text, const QString&)
{
    return text;
}
QString HTTP_Socket::Link_Relinker(const QString&, const QString& html, const QString&, const QString&)
{
    return html;
}
QString HTTP_Socket::Link_GetBaseHref(const QString& url)
{
    return url;
}
QString HTTP_Socket::Link_Decode(const QString& text)
{
    return text;
}
QString HTTP_Socket::Link_Encode(const QString& text)
{
    return text;
}
QString HTTP_Socket::Link_Wash(const QString& text)
{
    return text;
}
QString HTTP_Socket::HTTP_CleanHTML(const QString& html)
{
    // Counts the call and hands the page back unchanged, so a test can tell that cleaning was
    // asked for without its text being altered.
    ++analysisCalls().cleaned;
    return html;
}
bool HTTP_Socket::Mail_ValidLine(const QString&)
{
    return true;
}
