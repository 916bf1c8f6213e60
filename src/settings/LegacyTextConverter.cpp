/*
 * Decodes bytes to UTF-16 with an ICU converter and encodes the result as UTF-8; a null converter
 * means that texts pass through unchanged.
 */
#include "settings/LegacyTextConverter.h"

#include <limits>
#include <vector>

#include <QString>

#include <unicode/ucnv.h>

namespace ferrovane::settings {

LegacyTextConverter::LegacyTextConverter(const QByteArray& encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding.constData(), &status);
    if (U_FAILURE(status) || !converter)
        return;
    // UTF-8 to UTF-8 is a copy: keep the bytes exactly, undecodable ones included.
    if (ucnv_compareNames(ucnv_getName(converter, &status), "UTF-8") == 0) {
        ucnv_close(converter);
        return;
    }
    m_converter = converter;
}

LegacyTextConverter::~LegacyTextConverter()
{
    if (m_converter)
        ucnv_close(m_converter);
}

QByteArray LegacyTextConverter::toUtf8(const QByteArray& bytes) const
{
    if (!m_converter || bytes.isEmpty())
        return bytes;
    // ICU takes lengths as int32_t; half its maximum leaves room for the extra unit below. Larger
    // input is returned unconverted.
    if (bytes.size() > std::numeric_limits<int32_t>::max() / 2)
        return bytes;
    // One unit per byte plus a terminator is the first guess. If it is too small, ICU reports the
    // length needed and the second attempt uses that.
    std::vector<UChar> units(size_t(bytes.size()) + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ucnv_reset(m_converter);
        status = U_ZERO_ERROR;
        length = ucnv_toUChars(m_converter, units.data(), int32_t(units.size()), bytes.constData(),
                               int32_t(bytes.size()), &status);
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        units.resize(size_t(length) + 1);
    }
    if (U_FAILURE(status))
        return bytes;
    // The explicit length keeps embedded null characters, which would otherwise end the text
    // early.
    return QString::fromUtf16(units.data(), length).toUtf8();
}

} // namespace ferrovane::settings
