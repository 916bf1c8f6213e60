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
    const qsizetype before = m_keys.size();
    m_keys.insert(key);
    if (m_keys.size() == before)
        return true;
    if (key != text)
        m_otherCase.insert(key, text);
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
    return m_keys.contains(text.toCaseFolded());
}

QString AddressRegister::firstText(const QString& text) const
{
    const QString key = text.toCaseFolded();
    if (const auto other = m_otherCase.constFind(key); other != m_otherCase.cend())
        return *other;
    return m_keys.contains(key) ? key : QString();
}

} // namespace ferrovane
