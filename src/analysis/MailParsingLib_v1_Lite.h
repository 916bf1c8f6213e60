// The program's rules for e-mail addresses: blanking the text around an address, picking the
// address out of a candidate text, and judging whether a text is a well-formed address.
#pragma once

#include <QString>
#include <QStringView>

namespace MailParsingLib_v1_Lite {

// The text with the punctuation, mail-header words, entities and control characters that
// surround addresses in page text turned into spaces, then trimmed.
QString ZapBadChars(const QString& s);

// The first space-delimited token around an "@" that holds a "."; when none does, the token
// around the last "@"; empty when the text holds no "@".
QString ExtractMailFromText(const QString& s);

// True for a well-formed address.
bool ValidMailAddress(QStringView s);

} // namespace MailParsingLib_v1_Lite
