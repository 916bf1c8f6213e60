// Page analysis against page size: each case reports its fitted complexity, which stays linear.
#include <QGuiApplication>
#include <QSet>
#include <benchmark/benchmark.h>

#include "analysis/MailParsingLib_v1_Lite.h"
#include "analysis/PageAnalysis.h"
#include "analysis/cURLExtractor.h"
#include "analysis/PageText.h"
#include "analysis/UrlParsing.h"
#include "app/Main.h"
#include "engine/HTTP_Socket.h"

struct HTTP_SocketProbe {
    static void parse(HTTP_Socket& s, const QString& html) { s.Link_Parse(html); }
    static ferrovane::analysis::PageJob job(HTTP_Socket& s) { return s.Page_NewJob(); }
};

namespace {

// A page of about kilobytes KB: paragraphs with an address, page links, a directory link and
// resources, each unique, with runs of blanks and line breaks for the cleaning to shrink.
QString page(qint64 kilobytes)
{
    QString html = QStringLiteral(
        "<html><head><title>Bench</title><base href=\"http://h/docs/\"></head><body>\r\n");
    for (int i = 0; html.size() < kilobytes * 1024; ++i) {
        html += QStringLiteral("<p>Item %1:   contact person%1@example.com, or sales%1@example.org\r\n\r\n"
                               "<a href=\"page%1.html\">page</a> <a href=\"/docs/sec%1/\">section</a>"
                               "<img src=\"img%1.gif\"> <link href=\"s%1.css\"></p>\r\n \r\n")
                    .arg(i);
    }
    return html + QStringLiteral("</body></html>");
}

// A minified page of about kilobytes KB: one line without breaks, as bundlers write them, with
// addresses in mailto links with queries, escaped with entities and percent signs, in script
// strings, next to picture names with "@" and runs of entities, and names and domains written
// with named references.
QString minifiedPage(qint64 kilobytes)
{
    QString html = QStringLiteral("<!doctype html><html><head><title>Bench</title></head><body>");
    for (int i = 0; html.size() < kilobytes * 1024; ++i) {
        html +=
            QStringLiteral(
                "<div class=\"c%1\"><a href=\"mailto:team%1@example.com?subject=Hi&amp;body=Q%20%1\">"
                "team%1&#64;example.com</a><img src=\"img/hero%1@2x.png\" srcset=\"a.jpg 1x,a@2x.jpg 2x\">"
                "<a href=\"mailto:desk%1%40example.org\">desk</a>&nbsp;&copy;&#8212;<script>var m='x%1@"
                "example.net';</script><span>(press%1@example.com).</span>"
                "<p>J&ouml;rg M&uuml;ller&nbsp;&middot;&nbsp;j&ouml;rg%1@b&uuml;ro.example&mdash;"
                "&Aring;sa&shy;%1@example.no &alpha;&thetasym;&foo;&AUML;&eacute&hellip;</p></div>")
                .arg(i);
    }
    return html + QStringLiteral("</body></html>");
}

// The HTML, style-sheet and text rows of the file-type map.
void factoryTypes(ferrovane::StringTable& map)
{
    const char* rows[][3] = {{".htm", "1", "1"}, {".html", "1", "1"}, {".css", "1", "1"}, {".txt", "1", "0"}};
    map = ferrovane::StringTable(4, 9);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            map.at(r + 1, c == 0 ? 3 : c + 6) = QString::fromLatin1(rows[r][c]);
}

void setSize(benchmark::State& state, const QString& html)
{
    state.SetComplexityN(html.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size() * 2);
}

void BM_CleanPageText(benchmark::State& state)
{
    const QString html = page(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ferrovane::analysis::cleanPageText(html, QStringLiteral("\r\n")));
    setSize(state, html);
}

void BM_MailExtraction(benchmark::State& state)
{
    const QString html = page(state.range(0));
    qint64 valid = 0;
    for (auto _ : state)
        ferrovane::analysis::extractMailAddresses(
            html, [&](const QString& a) { valid += MailParsingLib_v1_Lite::ValidMailAddress(a) ? 1 : 0; });
    benchmark::DoNotOptimize(valid);
    setSize(state, html);
}

void BM_CleanMinifiedPage(benchmark::State& state)
{
    const QString html = minifiedPage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ferrovane::analysis::cleanPageText(html, QStringLiteral("\r\n")));
    setSize(state, html);
}

void BM_MailExtractionMinified(benchmark::State& state)
{
    const QString html = minifiedPage(state.range(0));
    qint64 valid = 0;
    qint64 reports = 0;
    for (auto _ : state) {
        reports = 0;
        ferrovane::analysis::extractMailAddresses(html, [&](const QString& a) {
            ++reports;
            valid += MailParsingLib_v1_Lite::ValidMailAddress(a) ? 1 : 0;
        });
    }
    benchmark::DoNotOptimize(valid);
    state.counters["reports"] = double(reports);
    setSize(state, html);
}

// The connection's whole link discovery over html: twenty searches, the pipeline and the window's
// answers.
void linkParse(benchmark::State& state, const QString& html)
{
    auto handler = std::make_shared<HTTP_InterfaceHandler>();
    QSet<QString> known;
    qint64 rows = 1;
    handler->isURLDuplicate = [&](auto&, const QString& url) {
        const QString key = url.toCaseFolded();
        if (known.contains(key))
            return true;
        known.insert(key);
        return false;
    };
    handler->NewURL = [&](auto&, const QString&, const QString&, const QString&, const QString&, qint64) {
        ++rows;
    };
    handler->GetListCount = [&](auto&) { return rows; };
    handler->isEmailValid = [](auto&, const QString& a, const QString&, const QString&, qint64) {
        return MailParsingLib_v1_Lite::ValidMailAddress(a);
    };
    auto socket = HTTP_Socket::create(QStringLiteral("http://h/docs/index.html"), 0, handler);
    factoryTypes(socket->Prefs_etx_map);
    socket->Prefs_LogEmails = 1;
    socket->Prefs_AllowExternalURL = 1;
    for (auto _ : state) {
        known.clear();
        rows = 1;
        HTTP_SocketProbe::parse(*socket, html);
    }
    state.counters["links"] = double(rows - 1);
    setSize(state, html);
}

void BM_LinkParse(benchmark::State& state)
{
    linkParse(state, page(state.range(0)));
}

// "url(" over and over and one ")" at the end: the url( template's backtracking made this
// quadratic.
void BM_LinkParseUrlRun(benchmark::State& state)
{
    linkParse(state,
              QStringLiteral("url(").repeated(qsizetype(state.range(0)) * 256) + QStringLiteral(" a)"));
}

// Decoding a link whose escapes all read alike, the case where each escape's first match stands
// far before it.
void BM_DecodeLink(benchmark::State& state)
{
    QString link;
    for (qint64 i = 0; i < state.range(0) * 1024 / 3; ++i)
        link += QStringLiteral("%20");
    for (auto _ : state)
        benchmark::DoNotOptimize(ferrovane::analysis::decodeLink(link));
    setSize(state, link);
}

// A small page of a site, as most pages of a crawl are: a dozen links of every kind, a picture,
// a mailto link and a few addresses; analysed whole, as a network thread does it.
void BM_AnalyseSmallPage(benchmark::State& state)
{
    QByteArray html =
        "<!DOCTYPE html>\n<html><head><title>Folder 3 page 7</title></head>\n<body>\n"
        "<a href=\"p8.html\">next</a>\n<a href='./p9.html'>skip</a>\n<a href=\"/f3/p1.html\">first</a>\n"
        "<a href=\"http://127.0.0.1:8080/index.html\">home</a>\n<a href=\"../f4/p7.html\">over</a>\n"
        "<a href=\"p7.html#top\">top</a>\n<img src=\"/logo.png\" alt=\"\">\n"
        "<a href=\"//external-3.invalid/et/7.html\">elsewhere</a>\n"
        "<a href=\"/index.html\">start</a> <a href=\"../index.html\">start</a>\n"
        "<a href=\"javascript:void(0)\">script</a> <a href=\"tel:+15551234\">call</a>\n"
        "<p>Contact <a href=\"mailto:person3.7@example.com\">person3.7@example.com</a>, or the office at "
        "info@example.com.</p>\n<p>Not an address: broken3.7@@example</p>\n</body></html>\n";
    auto handler = std::make_shared<HTTP_InterfaceHandler>();
    auto socket = HTTP_Socket::create(QStringLiteral("http://127.0.0.1:8080/f3/p7.html"), 0, handler);
    socket->Prefs_LogEmails = 1;
    socket->Prefs_DepthLevel = 9999;
    socket->Prefs_ExtractLinks = 1;
    factoryTypes(socket->Prefs_etx_map);
    ferrovane::analysis::PageJob job = HTTP_SocketProbe::job(*socket);
    // The page as its connection claimed it.
    job.gate.host = job.gate.startingHost = QStringLiteral("127.0.0.1");
    job.context.referer = QStringLiteral("http://127.0.0.1:8080/f3/p7.html");
    job.body = html;
    job.contentType = "text/html";
    job.extractor = std::make_shared<cURLExtractor>();
    qsizetype steps = 0;
    for (auto _ : state)
        steps = qsizetype(ferrovane::analysis::analysePage(job).steps.size());
    state.counters["steps"] = double(steps);
}

} // namespace

BENCHMARK(BM_AnalyseSmallPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CleanPageText)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_MailExtraction)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
// Up to a 10 MB page on a single line.
BENCHMARK(BM_CleanMinifiedPage)
    ->RangeMultiplier(4)
    ->Range(16, 10240)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_MailExtractionMinified)
    ->RangeMultiplier(4)
    ->Range(16, 10240)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// Up to a 10 MB page.
BENCHMARK(BM_LinkParse)->RangeMultiplier(4)->Range(16, 10240)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LinkParseUrlRun)
    ->RangeMultiplier(4)
    ->Range(16, 10240)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_DecodeLink)->RangeMultiplier(4)->Range(4, 256)->Unit(benchmark::kMicrosecond)->Complexity();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    // The application object, with the debug trace off as it is by default.
    Main app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
