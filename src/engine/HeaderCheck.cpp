/*
 * Draws a few facts from a HEAD reply and decides from them whether to fetch the file. Both
 * readHeadFacts overloads end in headFactsOf, so raw text and parsed headers are cut up in the
 * same way. judgeHead tests the date or existence rule first, then the sizes if that passed, and
 * lets HTML through last of all. The text overload finds line ends by the caller's lineBreak
 * alone, so mixed line ends must go through withLineBreaks first.
 */
#include "engine/HeaderCheck.h"

#include "base/TextUtils.h"
#include "text/Catalogue.h"

namespace ferrovane::engine {

namespace {

// The text from name up to the next line break; empty when name does not occur.
QString lineFrom(const QString& text, QStringView name, const QString& lineBreak)
{
    const qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype end = text.indexOf(lineBreak, at);
    // A length of -1 takes the rest, so a last line without a line break is still read whole.
    return text.mid(at, end < 0 ? -1 : end - at);
}

QString bracketed(const QString& word, const char* tail = "")
{
    return u'[' + word + QLatin1String(tail) + u']';
}

// Applies one size rule; limit keeps its value when the unit is unknown.
bool passes(const SizeRule& r, qint64 size, qint64& limit, QString& reason)
{
    switch (r.unit) {
    case 0:
        limit = r.amount;
        break;
    case 1:
        limit = r.amount * 1024;
        break;
    case 2:
        limit = r.amount * 1048576;
        break;
    default:
        break;
    }
    // An unknown rule number leaves ok false and reason untouched. With amount 2 and unit 1 the
    // limit is 2048, so a size of 2048 fails rule 0 but passes rule 1.
    bool ok = false;
    switch (r.rule) {
    case 0:
        ok = size < limit;
        if (!ok)
            reason = bracketed(Multilingua::kTooBig());
        break;
    case 1:
        ok = size <= limit;
        if (!ok)
            reason = bracketed(Multilingua::kTooBig());
        break;
    case 2:
        ok = size > limit;
        if (!ok)
            reason = bracketed(Multilingua::kTooSmall());
        break;
    case 3:
        ok = size >= limit;
        if (!ok)
            reason = bracketed(Multilingua::kTooSmall());
        break;
    case 4:
        ok = size == limit;
        if (!ok)
            reason = bracketed(Multilingua::kSize(), " <>");
        break;
    case 5:
        ok = size != limit;
        if (!ok)
            reason = bracketed(Multilingua::kSize(), " =");
        break;
    default:
        break;
    }
    return ok;
}

} // namespace

QString withLineBreaks(const QString& text, const QString& lineBreak)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += lineBreak;
            // CR LF is one break, so its LF is skipped here; LF CR still counts as two.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The facts from the Content-Type and Content-Length lines (name and value) and the
// Last-Modified value.
HeadFacts headFactsOf(const QString& typeLine, const QString& modified, const QString& lengthLine)
{
    HeadFacts f;
    // "Content-Type: text/html; charset=utf-8" gives "text/html;" as its second field, and the cut
    // at the semicolon leaves "text/html".
    QString type = text::nthField(typeLine, u" ", 2);
    if (const qsizetype semicolon = type.indexOf(u';'); semicolon >= 0)
        type.truncate(semicolon);
    f.type = type;
    f.lastModified = modified.trimmed();
    f.size = text::leadingInteger(text::nthField(lengthLine, u" ", 2));
    return f;
}

} // namespace

HeadFacts readHeadFacts(const QString& text, const QString& lineBreak)
{
    QString modified;
    if (const qsizetype at = text.indexOf(u"Last-Modified:", 0, Qt::CaseInsensitive); at >= 0) {
        // The date itself holds blanks, so it is cut at the line end and not by field; 14 is the
        // length of the name with its colon.
        const QString rest = text.mid(at + 14).trimmed();
        const qsizetype end = rest.indexOf(lineBreak);
        modified = end < 0 ? rest : rest.left(end);
    }
    return headFactsOf(lineFrom(text, u"Content-Type:", lineBreak), modified,
                       lineFrom(text, u"Content-Length:", lineBreak));
}

HeadFacts readHeadFacts(const QList<platform::HttpHeader>& headers)
{
    // Rebuilds the "Name: value" form because headFactsOf takes the second blank-separated field;
    // the first header of that name wins.
    const auto line = [&headers](QByteArrayView name) {
        for (const platform::HttpHeader& h : headers)
            if (h.isNamed(name))
                return QString::fromUtf8(h.name + ": " + h.value);
        return QString();
    };
    return headFactsOf(line("Content-Type"),
                       QString::fromUtf8(platform::headerValue(headers, "Last-Modified")),
                       line("Content-Length"));
}

HeadVerdict judgeHead(const HeadFacts& facts, const HeadRules& rules)
{
    bool verdict = true;
    QString reason;
    if (rules.fileHandling == 1) {
        // An existing file is replaced only by a strictly newer one: equal dates, or a date that
        // is not valid on either side, refuse it. A reply without Last-Modified passes.
        if (rules.fileExists && !facts.lastModified.isEmpty()
            && !(rules.replyModified.isValid() && rules.fileModified.isValid()
                 && rules.replyModified > rules.fileModified)) {
            verdict = false;
            reason = bracketed(Multilingua::kOlder());
        }
    } else if (rules.fileHandling == 3 && rules.fileExists) {
        verdict = false;
        reason = bracketed(Multilingua::kExists());
    }
    if (rules.size1.on == 1 && verdict) {
        // Shared by both calls, so a second rule with an unknown unit is tested against the first
        // rule's limit, and a first one against 0.
        qint64 limit = 0;
        verdict = passes(rules.size1, facts.size, limit, reason);
        if (rules.size2.on == 1 && verdict)
            verdict = passes(rules.size2, facts.size, limit, reason);
    }
    // Comes after the rules so that it overrides them all: an HTML page is fetched even if the
    // file exists or its size was refused.
    if (facts.type.left(9).compare(u"text/html", Qt::CaseInsensitive) == 0)
        return {true, QString()};
    if (verdict)
        return {true, QString()};
    return {false, reason};
}

} // namespace ferrovane::engine
