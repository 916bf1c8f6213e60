// A set of texts compared without regard to letter case, each kept as first met: the crawl
// window's known links of the current crawl and its register of e-mail addresses filed as valid.
// One hash look-up per question; nothing is trimmed or otherwise normalised.
#pragma once

#include <QHash>
#include <QSet>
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
    qsizetype size() const { return m_keys.size(); }
    void clear()
    {
        m_keys.clear();
        m_otherCase.clear();
    }

private:
    // Most texts are met in their folded form already: their key is their first text, and
    // only the others keep a second text.
    QSet<QString> m_keys; // case-folded
    QHash<QString, QString> m_otherCase; // case-folded key -> first text, where they differ
};

} // namespace ferrovane
