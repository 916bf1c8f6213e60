/*
 * Registers texts ignoring letter case and tells whether one came before. Folded keys are packed
 * into one byte array, and a hash table of their offsets finds them. isDuplicate also adds what it
 * did not find, so asking changes the register, while contains and firstText only look.
 */
#include "crawl/AddressRegister.h"

#include <QHashFunctions>

#include "base/TextUtils.h"
#include "crawl/PackedTexts.h"

namespace ferrovane {

Filing filingFor(bool valid, bool alreadyRegistered)
{
    if (!valid)
        return Filing::Bad;
    return alreadyRegistered ? Filing::Duplicate : Filing::Valid;
}

namespace {

// The key of text: its case-folded form, in folded when that differs from text.
QStringView keyOf(const QString& text, QString& folded)
{
    folded = text::caseFolded(text);
    // The view points into folded, which must outlive it.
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
    // At most half the slots are filled, so a probe always meets a free one: the ninth key turns
    // 16 slots into 32.
    if ((m_count + 1) * 2 > m_slots.size())
        grow();
    const quint32 at = packed::appendWithin32Bits(m_keys, key);
    // Offsets are stored one higher because 0 marks a free slot.
    m_slots[freeSlot(m_slots, hash)] = at + 1;
    ++m_count;
    // The first spelling is kept only where folding changed it; the same data pointer means
    // caseFolded returned text itself.
    if (key.data() != text.data() && key != text)
        m_otherCase.insert(at, text);
    return false;
}

Filing AddressRegister::file(const QString& email, bool valid)
{
    // An invalid address is not registered, so it cannot make a later one a duplicate.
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
    // Table sizes are powers of two, so the mask wraps the slot around.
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
    // A slot depends on the table size, so each offset is placed anew, under the seed keyHash
    // uses.
    for (const quint32 stored : std::as_const(m_slots))
        if (stored != 0)
            table[freeSlot(table, packed::hashAt(m_keys, stored - 1, seed))] = stored;
    m_slots = std::move(table);
}

} // namespace ferrovane
