/*
 * Expands an address depth first: firstRange reads the bracketed text, and Expander puts each
 * number in its place and looks at the result again, so page[1-2][5-6] gives page15, page16,
 * page25 and page26 in that order. Rows gather in one vector across the recursion, while the
 * limits live in the caller's ExpansionBudget, which is lowered in place and so carries over from
 * one address to the next. Once its cutShort is set, the loops unwind and further calls with that
 * budget give no rows; the rows found so far are kept.
 */
#include "crawl/StartExpansion.h"

#include <cmath>
#include <limits>

#include "base/TextUtils.h"

namespace ferrovane {

namespace {

// The decimal number a text begins with: digits, an optional fraction and an optional exponent,
// no sign; 0 when the text begins with none. Truncated toward zero and clamped, because a
// larger double converted to a 64-bit integer is undefined.
qint64 readNumber(QStringView s)
{
    qsizetype i = 0;
    const auto digit = [&](qsizetype k) { return k < s.size() && s[k] >= u'0' && s[k] <= u'9'; };
    bool digits = false;
    while (digit(i)) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (digit(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    qsizetype end = i;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        // An "e" counts only with digits after it: "2e3" reads as 2000, but "2em" as 2.
        if (digit(j)) {
            while (digit(j))
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = s.left(end).toDouble(&ok);
    if (!ok && !std::isinf(v))
        return 0;
    if (!(v >= 1))
        return 0;
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    return qint64(v);
}

// Where "[" + range text + "]" first stands in the address, or -1.
qsizetype bracketedAt(const QString& url, QStringView rangeText)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = url.indexOf(u'[', from);
        if (at < 0)
            return -1;
        const QStringView rest = QStringView(url).mid(at + 1);
        // The size check comes first because the character after the range text is read last and
        // must exist.
        if (rest.size() > rangeText.size() && rest.startsWith(rangeText, Qt::CaseInsensitive)
            && rest[rangeText.size()] == u']')
            return at;
        from = at + 1;
    }
}

class Expander {
public:
    Expander(bool listMode, ExpansionBudget& budget)
        : m_listMode(listMode)
        , m_budget(budget)
    {
    }

    void start(const QString& url)
    {
        if (m_budget.cutShort)
            return;
        if (!holdsBrackets(url)) {
            if (m_listMode)
                queue(url, isSecureURL(url));
            return;
        }
        // An address with brackets but no valid range gives no row in either mode.
        if (const std::optional<NumericRange> range = firstRange(url); range && range->valid)
            expand(url, *range, 1);
    }

    std::vector<StartRow> rows;

private:
    void expand(const QString& url, const NumericRange& range, int depth)
    {
        if (depth > ExpansionBudget::kMaxDepth) {
            m_budget.cutShort = true;
            return;
        }
        // A reversed range such as [5-2] counts as valid in firstRange but stands for no address.
        if (range.last < range.first)
            return;
        const bool secure = isSecureURL(url);
        const qsizetype at = bracketedAt(url, range.text);
        const QString prefix = url.left(at);
        const QString suffix = url.mid(at + range.text.size() + 2);
        // With no "[" before the number, every candidate's further ranges lie in the same suffix,
        // so all candidates expand alike: when the first gives no row, none will.
        const bool siblingsAlike = !prefix.contains(u'[');
        // The loop has no end condition because last can be 2^63 - 1: n is compared with it after
        // use, before ++n could overflow.
        for (qint64 n = range.first;; ++n) {
            // Candidates are counted apart from rows, because nested ranges can use up many
            // candidates without giving a row, which rowsLeft would not notice.
            if (m_budget.candidatesLeft <= 0) {
                m_budget.cutShort = true;
                return;
            }
            --m_budget.candidatesLeft;
            // The width pads but never cuts: [08-11] gives 08, 09, 10 and 11, while [1-12] gives 1
            // to 12 without zeros.
            const QString candidate = prefix + QString::number(n).rightJustified(range.width, u'0') + suffix;
            const std::optional<NumericRange> inner = holdsBrackets(candidate) ? firstRange(candidate)
                                                                               : std::nullopt;
            if (inner && inner->valid) {
                // Still a range: its own candidates come first, and it is never queued itself.
                const size_t before = rows.size();
                expand(candidate, *inner, depth + 1);
                if (siblingsAlike && rows.size() == before && !m_budget.cutShort)
                    return;
            } else {
                queue(candidate, secure);
            }
            if (m_budget.cutShort || n == range.last)
                return;
        }
    }

    void queue(const QString& url, bool secure)
    {
        if (m_budget.rowsLeft <= 0) {
            m_budget.cutShort = true;
            return;
        }
        --m_budget.rowsLeft;
        rows.push_back({url, secure});
    }

    bool m_listMode;
    ExpansionBudget& m_budget;
};

} // namespace

bool holdsBrackets(const QString& url)
{
    return url.contains(u'[') && url.contains(u']');
}

std::optional<NumericRange> firstRange(const QString& url)
{
    if (!holdsBrackets(url))
        return std::nullopt;
    QStringView text = QStringView(url).mid(url.indexOf(u'[') + 1);
    // The text ends at whichever bracket comes first, another "[" or a "]". Only the first "[" of
    // the address is considered, so a[x][1-3] holds no range.
    if (const qsizetype nextOpen = text.indexOf(u'['); nextOpen >= 0)
        text.truncate(nextOpen);
    if (const qsizetype close = text.indexOf(u']'); close >= 0)
        text.truncate(close);
    const qsizetype hyphen = text.indexOf(u'-');
    if (hyphen < 0)
        return std::nullopt;
    const QStringView firstText = text.left(hyphen).trimmed();
    // A second hyphen ends the last number: [1-5-9] runs from 1 to 5.
    const qsizetype secondHyphen = text.indexOf(u'-', hyphen + 1);
    const QStringView lastText =
        (secondHyphen < 0 ? text.mid(hyphen + 1) : text.mid(hyphen + 1, secondHyphen - hyphen - 1)).trimmed();
    NumericRange range;
    // Kept with its blanks, since bracketedAt must find it in the address again; the numbers and
    // the width come from the trimmed parts.
    range.text = text.toString();
    range.first = readNumber(firstText);
    range.last = readNumber(lastText);
    range.width = int(std::min<qsizetype>(firstText.size(), 10));
    // Without the bracketed text in the address, replacing it changes nothing and the expansion
    // would never end.
    range.valid = range.first >= 1 && range.last >= 1 && bracketedAt(url, text) >= 0;
    return range;
}

bool holdsValidRange(const QString& url)
{
    const std::optional<NumericRange> range = firstRange(url);
    return range && range->valid;
}

bool isSecureURL(const QString& url)
{
    return url.size() >= 8 && url.left(8).compare(QLatin1String("https://"), Qt::CaseInsensitive) == 0;
}

std::vector<StartRow> expandStartAddress(const QString& url, bool listMode, ExpansionBudget& budget)
{
    Expander expander(listMode, budget);
    expander.start(url);
    return std::move(expander.rows);
}

} // namespace ferrovane
