#include "crawl/AddressRegister.h"

#include <cstring>

#include <QHashFunctions>

#include "crawl/PackedTexts.h"

namespace ferrovane {

Filing filingFor(bool valid, bool alreadyRegistered)
{
    if (!valid)
        return Filing::Bad;
    return alreadyRegistered ? Filing::Duplicate : Filing::Valid;
}

namespace {
// Whether the characters hold one of 0x80 and beyond (bit 0), or one of A to Z (bit 1), read
// four at a time: every link asks, and most are ASCII without capitals.
int scanCharacters(QStringView text)
{
    constexpr quint64 kHigh = 0xFF80FF80FF80FF80ull;
    constexpr quint64 kSign = 0x0080008000800080ull;
    // Added to a character below 0x80, these carry into its bit 7 from 'A' on, and from '[' on.
    constexpr quint64 kFromA = 0x003F003F003F003Full;
    constexpr quint64 kPastZ = 0x0025002500250025ull;
    quint64 high = 0;
    quint64 capitals = 0;
    const char16_t* c = text.utf16();
    qsizetype i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        quint64 w;
        std::memcpy(&w, c + i, sizeof w);
        high |= w & kHigh;
        // Meaningless in a word with a high character, which goes the long way anyway.
        capitals |= (w + kFromA) & ~(w + kPastZ) & kSign;
    }
    for (; i < text.size(); ++i) {
        high |= c[i] & 0xFF80;
        capitals |= c[i] >= u'A' && c[i] <= u'Z';
    }
    return (high != 0 ? 1 : 0) | (capitals != 0 ? 2 : 0);
}

// text.toCaseFolded(), read by hand for the ASCII texts nearly every link and address is: there
// folding is lowering A to Z, and a text without capitals is its own key. A folded key is made in
// folded; the key is a view of it or of text.
QStringView keyOf(const QString& text, QString& folded)
{
    const int found = scanCharacters(text);
    if (found & 1)
        return folded = text.toCaseFolded();
    if (!(found & 2))
        return text;
    qsizetype firstCapital = 0;
    while (text[firstCapital] < u'A' || text[firstCapital] > u'Z')
        ++firstCapital;
    folded = text;
    QChar* data = folded.data();
    for (qsizetype i = firstCapital; i < folded.size(); ++i)
        if (data[i] >= u'A' && data[i] <= u'Z')
            data[i] = QChar(data[i].unicode() + (u'a' - u'A'));
    return folded;
}

size_t keyHash(QStringView key)
{
    return qHash(key, QHashSeed::globalSeed());
}
}

bool AddressRegister::isDuplicate(const QString& text)
{
    QString folded;
    const QStringView key = keyOf(text, folded);
    const size_t hash = keyHash(key);
    if (find(key, hash) != kNone)
        return true;
    if ((m_count + 1) * 2 > m_slots.size())
        grow();
    const quint32 at = packed::appendWithin32Bits(m_keys, key);
    m_slots[freeSlot(m_slots, hash)] = at + 1;
    ++m_count;
    if (key.data() != text.data() && key != text)
        m_otherCase.insert(at, text);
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
    QString folded;
    const QStringView key = keyOf(text, folded);
    return find(key, keyHash(key)) != kNone;
}

QString AddressRegister::firstText(const QString& text) const
{
    QString folded;
    const QStringView key = keyOf(text, folded);
    const quint32 at = find(key, keyHash(key));
    if (at == kNone)
        return QString();
    if (const auto other = m_otherCase.constFind(at); other != m_otherCase.cend())
        return *other;
    return packed::textAt(m_keys, at);
}

void AddressRegister::clear()
{
    m_keys = QByteArray();
    m_slots = QList<quint32>();
    m_count = 0;
    m_otherCase.clear();
}

quint32 AddressRegister::find(QStringView key, size_t hash) const
{
    if (m_slots.isEmpty())
        return kNone;
    const qsizetype mask = m_slots.size() - 1;
    for (qsizetype slot = qsizetype(hash) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask)
        if (packed::textIs(m_keys, m_slots[slot] - 1, key))
            return m_slots[slot] - 1;
    return kNone;
}

qsizetype AddressRegister::freeSlot(const QList<quint32>& table, size_t hash)
{
    const qsizetype mask = table.size() - 1;
    qsizetype slot = qsizetype(hash) & mask;
    while (table[slot] != 0)
        slot = (slot + 1) & mask;
    return slot;
}

void AddressRegister::grow()
{
    QList<quint32> table(std::max<qsizetype>(16, m_slots.size() * 2), 0);
    const size_t seed = QHashSeed::globalSeed();
    for (const quint32 stored : std::as_const(m_slots))
        if (stored != 0)
            table[freeSlot(table, packed::hashAt(m_keys, stored - 1, seed))] = stored;
    m_slots = std::move(table);
}

} // namespace ferrovane
