// The snippets, grouped by how they are written.
#include "PublishedAddresses.h"

namespace ferrovane::testing {

const QList<PublishedAddress>& publishedAddresses()
{
    using V = PublishedAddress::Verdict;
    // The lambda is called on the spot and runs once, at the first call of the function; C++ makes
    // other threads that arrive meanwhile wait until the list is built. As a static inside the
    // function, it cannot be met unbuilt by the start-up code of another file, as a global could.
    // The helpers local64 and s end with the lambda, which does no harm, since the rows hold
    // QStrings of their own.
    static const QList<PublishedAddress> table = [] {
        // The rows on very long parts count from these 64 letters, the longest local part they
        // accept: with "b" in front it has 65 and is Bad. They also test the length of the whole
        // address. 64 letters, the "@", 185 letters and ".com" make 64 + 1 + 185 + 4 = 254, which
        // is Valid; with 186 letters the sum is 255 and the verdict Bad. Changing this length
        // moves those sums too, so the 185 and 186 would have to change with it.
        const QString local64(64, u'a');
        const auto s = [](const char* utf8) { return QString::fromUtf8(utf8); };
        return QList<PublishedAddress>{
            // Mailto links with a query, entity-escaped and percent-escaped.
            {s(R"(<a href="mailto:info@example.com?subject=Hello">Write to us</a>)"), V::Valid,
             s("info@example.com")},
            {s(R"(<a href="mailto:sales@example.com?subject=Offer&amp;body=Hi%20there">Sales</a>)"), V::Valid,
             s("sales@example.com")},
            {s(R"(<a href="MAILTO:Press@Example.COM?cc=&subject=Press">Press</a>)"), V::Valid,
             s("Press@Example.COM")},
            {s(R"(<p>Contact: office&#64;example.net</p>)"), V::Valid, s("office@example.net")},
            {s(R"(<p>jobs&#x40;example.org</p>)"), V::Valid, s("jobs@example.org")},
            {s(R"(<a href="mailto:hello%40example.io">hello at example dot io</a>)"), V::Valid,
             s("hello@example.io")},
            {s(R"(<a href="mailto:tom&amp;jerry&#X40;example.tv">Tom</a>)"), V::Valid,
             s("tom&jerry@example.tv")},
            // Sentence punctuation, quotes and brackets around an address.
            {s(R"(<p>Orders go to orders@example.com.</p>)"), V::Valid, s("orders@example.com")},
            {s(R"(<p>Questions? Ask help@example.com!</p>)"), V::Valid, s("help@example.com")},
            {s(R"(<p>Did you write to team@example.com?</p>)"), V::Valid, s("team@example.com")},
            {s(R"(<p>Email: first.last+news@sub.example.co.uk.</p>)"), V::Valid,
             s("first.last+news@sub.example.co.uk")},
            {s(R"(<p>Write to us (contact@example.co.uk), we answer.</p>)"), V::Valid,
             s("contact@example.co.uk")},
            {s(R"(<script>var mail = 'webmaster@example.com';</script>)"), V::Valid,
             s("webmaster@example.com")},
            {s(R"(<td>"quoted@example.com"</td>)"), V::Valid, s("quoted@example.com")},
            {s(R"(<p>[support@example.org]</p>)"), V::Valid, s("support@example.org")},
            {s(R"(<p>&lt;angle@example.com&gt;</p>)"), V::Valid, s("angle@example.com")},
            {s(R"(<p>Ask &quot;entity@example.com&quot;</p>)"), V::Valid, s("entity@example.com")},
            {s(R"(<span>nbsp@example.com&nbsp;</span>)"), V::Valid, s("nbsp@example.com")},
            {s("<p>Schreiben Sie an \u00BBpost@example.ch\u00AB.</p>"), V::Valid, s("post@example.ch")},
            // Letters beyond ASCII, upper case, international domains.
            {s("<p>Author: ren\u00EA@example.com</p>"), V::Valid, s("ren\u00EA@example.com")},
            {s("<p>REN\u00CA.DUPONT@EXAMPLE.FR</p>"), V::Valid, s("REN\u00CA.DUPONT@EXAMPLE.FR")},
            {s("<p>kontakt@b\u00FCcher.de</p>"), V::Valid, s("kontakt@b\u00FCcher.de")},
            {s("<p>info@xn--bcher-kva.ch</p>"), V::Valid, s("info@xn--bcher-kva.ch")},
            {s("<p>\u043F\u043E\u0447\u0442\u0430@\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444</p>"),
             V::Valid, s("\u043F\u043E\u0447\u0442\u0430@\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444")},
            // Names and domains written with named references, and the symbols written so
            // around an address.
            {s(R"(<p>Ansprechpartner: j&ouml;rg@example.de</p>)"), V::Valid, s("j\u00F6rg@example.de")},
            {s(R"(<a href="mailto:m&uuml;ller@beispiel.de">M&uuml;ller</a>)"), V::Valid,
             s("m\u00FCller@beispiel.de")},
            {s(R"(<p>Stra&szlig;enbau: bau@stra&szlig;e.example</p>)"), V::Valid,
             s("bau@stra\u00DFe.example")},
            {s(R"(<td>&Aring;sa.&Oslash;berg@example.no</td>)"), V::Valid,
             s("\u00C5sa.\u00D8berg@example.no")},
            {s(R"(<li>Jos&eacute; Pe&ntilde;a: jose.pe&ntilde;a@example.es</li>)"), V::Valid,
             s("jose.pe\u00F1a@example.es")},
            {s(R"(<p>fran&ccedil;ois@soci&eacute;t&eacute;.fr</p>)"), V::Valid,
             s("fran\u00E7ois@soci\u00E9t\u00E9.fr")},
            {s(R"(<footer>&copy; 2024 Example GmbH&nbsp;&middot;&nbsp;info@example.at</footer>)"), V::Valid,
             s("info@example.at")},
            {s(R"(<p>legal@example.com&copy;2024</p>)"), V::Valid, s("legal@example.com")},
            {s(R"(<p>Presse&mdash;presse@example.de&emsp;Tel. 0123</p>)"), V::Valid, s("presse@example.de")},
            {s(R"(<p>&laquo;redaktion@example.ch&raquo;</p>)"), V::Valid, s("redaktion@example.ch")},
            {s(R"(<p>Write to &foo;desk@example.com</p>)"), V::Valid, s("desk@example.com")},
            {s(R"(<p>k&Ouml;ln@example.de</p>)"), V::Valid, s("k\u00D6ln@example.de")},
            // Picture and document names with an "@".
            {s(R"(<img src="img/hero@2x.png" alt="Hero">)"), V::None, s("img/hero@2x.png")},
            {s(R"(<img src="/assets/logo@3x.webp">)"), V::None, s("/assets/logo@3x.webp")},
            {s(R"(<link rel="apple-touch-icon" href="apple-touch-icon@180.png">)"), V::None,
             s("apple-touch-icon@180.png")},
            {s(R"(<img srcset="photo.jpg 1x, photo@2x.JPG 2x">)"), V::None, s("photo@2x.JPG")},
            {s(R"(<img src="header@2x.jpeg?v=3">)"), V::None, s("header@2x.jpeg")},
            {s(R"(<a href="/files/price-list@2024.pdf">Prices</a>)"), V::None,
             s("/files/price-list@2024.pdf")},
            {s(R"(<link rel="stylesheet" href="/css/site@v2.css">)"), V::None, s("/css/site@v2.css")},
            {s(R"(<script src="/js/bundle@1.4.min.js"></script>)"), V::None, s("/js/bundle@1.4.min.js")},
            {s(R"x(<div style="background:url('icons/sprite@2x.svg')"></div>)x"), V::None,
             s("icons/sprite@2x.svg")},
            {s(R"(<link rel="icon" href="favicon@64.ico">)"), V::None, s("favicon@64.ico")},
            {s(R"(<img src="banner@2x.gif"><img src="scan@300dpi.bmp">)"), V::None, s("banner@2x.gif")},
            // Documentation generators: a mailto link written in references and percent escapes,
            // its visible text with the "@" and the dot in spans of their own.
            {s(R"(<a href="mailto:elvis&#37;&#52;&#48;magic&#46;io">elvis<span>&#64;</span>magic<span>&#46;</span>io</a>)"),
             V::Valid, s("elvis@magic.io")},
            {s(R"(<a href="mailto:&#100;ocs&#x25;&#x34;&#x30;example&#x2e;net">Docs team</a>)"), V::Valid,
             s("docs@example.net")},
            {s(R"(<span class="reference">maint<span>&#64;</span>example<span>&#46;</span>org</span>)"),
             V::None, s("@")},
            // URLs of other schemes with an "@" in their path or query.
            {s(R"(<a href="https://www.example.org/message-id/CAJVSVGVX8gXnPm+Xa=DxR7kFYprcQ1tNcCT5D0O3ShfnM6jehA@mail.gmail.com">thread</a>)"),
             V::None, s("DxR7kFYprcQ1tNcCT5D0O3ShfnM6jehA@mail.gmail.com")},
            {s(R"(<a href="https://bugs.example.org/issue?&#64;action=export_csv&amp;columns=title">CSV</a>)"),
             V::None, s("issue?@action")},
            {s(R"(<a href="groups?selm=34A04430.CF9@ohioee.com">the post</a>)"), V::None,
             s("34A04430.CF9@ohioee.com")},
            // Style sheets, code samples and shell text.
            {s(R"(<style>@media screen and (max-width: 600px) { .nav { display: none } }</style>)"), V::None,
             s("@media")},
            {s(R"(<style>.a{color:red}@media print{.b{color:#000}}</style>)"), V::None, s("}@media")},
            {s(R"(<pre><span class="nd">@classmethod</span></pre>)"), V::None, s("@classmethod")},
            {s(R"(<pre>@dataclass(frozen=True)</pre>)"), V::None, s("@dataclass")},
            {s(R"(<pre>exec "$@"</pre>)"), V::None, s("$@")},
            {s(R"(<pre>for x in "${array[@]}"; do echo "$x"; done</pre>)"), V::None, s("${array[@")},
            {s(R"(<pre>git stash drop stash@{0}</pre>)"), V::None, s("stash@{0}")},
            {s(R"(<td>@</td>)"), V::None, s("@")},
            // The dots of a local part.
            {s(R"(<p>ana..broken@example.org</p>)"), V::Bad, s("ana..broken@example.org")},
            {s(R"(<p>Mail .leading@example.org</p>)"), V::Bad, s(".leading@example.org")},
            {s(R"(<p>trailing.@example.org</p>)"), V::Bad, s("trailing.@example.org")},
            // Very long parts, and what the rules always rejected.
            {s("<p>") + local64 + s("@example.com</p>"), V::Valid, local64 + s("@example.com")},
            {s("<p>b") + local64 + s("@example.com</p>"), V::Bad, s("b") + local64 + s("@example.com")},
            {s("<p>") + QString(300, u'c') + s("@example.com</p>"), V::Bad,
             QString(300, u'c') + s("@example.com")},
            {s("<p>") + local64 + u'@' + QString(185, u'd') + s(".com</p>"), V::Valid,
             local64 + u'@' + QString(185, u'd') + s(".com")},
            {s("<p>") + local64 + u'@' + QString(186, u'e') + s(".com</p>"), V::Bad,
             local64 + u'@' + QString(186, u'e') + s(".com")},
            {s("<p>Write to bad@nodot today</p>"), V::Bad, s("bad@nodot")},
            {s("<p>short@example.c</p>"), V::Bad, s("short@example.c")},
            {s("<p>a@b</p>"), V::Bad, s("a@b")},
            {s("<p>x@y..z</p>"), V::Bad, s("x@y..z")},
            {s("<p>nobody@@example.org</p>"), V::Bad, s("nobody@@example.org")},
        };
    }();
    // Handed out by const reference: no call copies the rows, and a test that wants to alter one
    // has to copy the list first.
    return table;
}

} // namespace ferrovane::testing
