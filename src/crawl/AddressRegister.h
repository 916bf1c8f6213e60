// A set of texts compared without regard to letter case, each kept as first met: the crawl
// window's known links of the current crawl and its register of e-mail addresses filed as valid.
// One hash look-up per question; nothing is trimmed or otherwise normalised. A register holds a
// text per link or address met, so each is kept as compactly as it goes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace ferrovane {

// Where a found address goes: the bad list, the valid list, or the duplicate list.
enum class Filing { Bad, Valid, Duplicate };

// Bad when the validity verdict is false; otherwise Duplicate when the register already holds
// the address, Valid when it is new.
Filing filingFor(bool valid, bool alreadyRegistered);

class AddressRegister {
public:
    // True when the text was met before; otherwise records it and answers false
    // (isURLDuplicate, Mail_Duplicate).
    bool isDuplicate(const QString& text);

    // Files one found address: a bad address is not recorded.
    Filing file(const QString& email, bool valid);

    bool contains(const QString& text) const;
    // The text as first recorded, empty when absent.
    QString firstText(const QString& text) const;
    qsizetype size() const { return m_count; }
    void clear();

private:
    static constexpr quint32 kNone = 0xFFFFFFFF;
    // The place in m_keys of a case-folded key, or kNone.
    quint32 find(QStringView key, size_t hash) const;
    void grow();
    // The first empty slot of table on hash's probe sequence.
    static qsizetype freeSlot(const QList<quint32>& table, size_t hash);

    // The case-folded keys as packed texts, found through a table of their places (place + 1,
    // 0 for an empty slot), at most half full, of a power of two slots.
    QByteArray m_keys;
    QList<quint32> m_slots;
    qsizetype m_count = 0;
    // The first text where it is not its key, by the key's place.
    QHash<quint32, QString> m_otherCase;
};

} // namespace ferrovane
