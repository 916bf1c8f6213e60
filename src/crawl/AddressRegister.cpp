#include "crawl/AddressRegister.h"

namespace ferrovane {

Filing filingFor(bool valid, bool alreadyRegistered)
{
    if (!valid)
        return Filing::Bad;
    return alreadyRegistered ? Filing::Duplicate : Filing::Valid;
}

bool AddressRegister::isDuplicate(const QString& text)
{
    const QString key = text.toCaseFolded();
    if (m_entries.contains(key))
        return true;
    m_entries.insert(key, text);
    return false;
}

Filing AddressRegister::file(const QString& email, bool valid)
{
    if (!valid)
        return filingFor(false, false);
    return filingFor(true, isDuplicate(email));
}

bool AddressRegister::contains(const QString& text) const
{
    return m_entries.contains(text.toCaseFolded());
}

QString AddressRegister::firstText(const QString& text) const
{
    return m_entries.value(text.toCaseFolded());
}

} // namespace ferrovane
