// The export dialog's choices as data: the five field delimiters and the rows of the encoding
// pop-up with their stored tags, and the check that the system can convert to an encoding.
#pragma once

#include <QList>
#include <QString>

#include "base/TextEncoding.h"
#include "platform/Seam.h"

namespace ferrovane::exporting {

// Tags stored in the settings file; they are neither row positions nor charset numbers.
constexpr qint64 kNoneEncodingTag = -1;
constexpr qint64 kSeparatorTag = -666;

struct DelimiterRow {
    qint64 tag;
    QString text;      // in the user's language
    QString delimiter; // what goes between two fields
};

// Tab, Comma, Colon, Semicolon, Space: row position and tag are the same number.
QList<DelimiterRow> delimiterRows();
// The delimiter of a row position; a null text for any position outside 0 to 4.
QString delimiterAt(int position);

struct EncodingRow {
    QString text; // empty for a separator
    qint64 tag;
    bool isSeparator() const { return tag == kSeparatorTag; }
};

// "None" (in the user's language), then 40 charset rows between seven separators: 48 rows.
QList<EncodingRow> encodingRows();

// The charset name a row names: its text up to the first blank ("None" for the first row).
QString charsetNameOf(const QString& rowText);
// The charset name of the charset row with tag; empty for "None", a separator or an unknown tag.
QString charsetNameOfTag(qint64 tag);

// Whether the system has a converter for an encoding.
class EncodingConverters {
public:
    virtual ~EncodingConverters() = default;
    // False for a nil encoding.
    virtual bool hasConverter(const TextEncoding& encoding) = 0;
};

inline EncodingConverters& encodingConverters()
{
    return platform::Seam<EncodingConverters>::get();
}

// A system that lacks some converters, for tests.
class LimitedConverters : public EncodingConverters {
public:
    explicit LimitedConverters(QStringList missing)
        : missing(std::move(missing))
    {
    }
    bool hasConverter(const TextEncoding& encoding) override
    {
        return !encoding.isNil() && !missing.contains(encoding.name(), Qt::CaseInsensitive);
    }
    QStringList missing;
};

} // namespace ferrovane::exporting

namespace ferrovane::platform {
// ICU's converters.
template <>
exporting::EncodingConverters& Seam<exporting::EncodingConverters>::defaultInstance();
} // namespace ferrovane::platform
