#include "text/Charsets.h"

#include <unicode/ucnv.h>

#include <QHash>

namespace ferrovane::text {

namespace {

// ICU's converter name for name, when ICU can open it; empty otherwise.
QByteArray openable(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (!converter)
        return {};
    status = U_ZERO_ERROR;
    const char* opened = ucnv_getName(converter, &status);
    QByteArray result(U_SUCCESS(status) && opened ? opened : name);
    ucnv_close(converter);
    return result;
}

QByteArray lookUp(const QByteArray& terminated)
{
    for (const char* standard : {"IANA", "MIME"}) {
        UErrorCode status = U_ZERO_ERROR;
        const char* canonical = ucnv_getCanonicalName(terminated.constData(), standard, &status);
        if (U_FAILURE(status) || !canonical || !*canonical)
            continue;
        // A name ICU knows but cannot convert ("x-mac-thai") is no encoding.
        if (!openable(canonical).isEmpty())
            return QByteArray(canonical);
    }
    if (QByteArray alias = openable(terminated.constData()); !alias.isEmpty())
        return alias;
    if (terminated.size() > 2 && (terminated.startsWith("x-") || terminated.startsWith("X-")))
        return openable(terminated.constData() + 2);
    return {};
}

// Each thread keeps what it looked up: the pages of a crawl name the same few charsets again and
// again, and a lookup opens converters to try them. Names that are no charset are kept too, within
// a bound.
constexpr qsizetype kMostKept = 64;

} // namespace

QByteArray charsetConverter(QByteArrayView name)
{
    // ICU opens its default converter for an empty name.
    if (name.isEmpty())
        return {};
    thread_local QHash<QByteArray, QByteArray> kept;
    const QByteArray key = name.toByteArray();
    if (const auto hit = kept.constFind(key); hit != kept.cend())
        return *hit;
    const QByteArray converter = lookUp(key);
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.insert(key, converter);
    return converter;
}

} // namespace ferrovane::text
