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
// around the last "@"; empty when the text holds no "@". A token loses a query or fragment after
// its domain, the quotes or brackets around it and the punctuation after it; a picture or
// document name ("logo@2x.png") counts as no token.
QString ExtractMailFromText(const QString& s);

// True for a well-formed address no longer than mail systems carry, whose local part neither
// begins nor ends with a dot nor holds two in a row.
bool ValidMailAddress(QStringView s);

} // namespace MailParsingLib_v1_Lite
