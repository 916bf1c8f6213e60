// Converts the text of an older version's files from the system's text encoding to UTF-8.
#pragma once

#include <QByteArray>

struct UConverter;

namespace ferrovane::settings {

// The encoding older files are taken to be in: the system's text encoding, UTF-8 on Linux.
inline constexpr const char* kSystemTextEncoding = "UTF-8";

class LegacyTextConverter {
public:
    // A converter from encoding (an ICU converter name). From UTF-8, or when ICU knows no such
    // encoding, texts are passed on unconverted.
    explicit LegacyTextConverter(const QByteArray& encoding);
    ~LegacyTextConverter();
    LegacyTextConverter(const LegacyTextConverter&) = delete;
    LegacyTextConverter& operator=(const LegacyTextConverter&) = delete;

    bool converts() const { return m_converter != nullptr; }
    // The text of bytes in UTF-8; nothing is added or removed, bytes that the encoding does not
    // define become the replacement character.
    QByteArray toUtf8(const QByteArray& bytes) const;

private:
    UConverter* m_converter = nullptr;
};

} // namespace ferrovane::settings
