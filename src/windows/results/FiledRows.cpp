#include "windows/results/FiledRows.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/Failure.h"

namespace ferrovane {

namespace {

// Before an address's characters: its length times two, plus one when they are two bytes wide,
// seven bits a byte from the lowest, the last byte without its top bit.
void appendHeader(QByteArray& to, quint64 value)
{
    while (value >= 0x80) {
        to.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    to.append(char(value));
}

quint64 readHeader(const char* from, qsizetype& at)
{
    quint64 value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(from[at++]);
        value |= quint64(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

bool fitsOneByte(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

int FiledRows::append(ResultList list, const AddressRow& row)
{
    // Row numbers and character positions are 32 bits wide.
    if (m_pages.size() >= qsizetype(std::numeric_limits<quint32>::max()) || count(list) == std::numeric_limits<int>::max())
        throw OutOfBoundsException();
    const quint32 at = storeAddress(row.address);
    // The addresses of one page are filed one after another.
    if (m_pages.isEmpty() || m_pages.last().url != row.pageUrl || m_pages.last().title != row.pageTitle)
        m_pages.append({row.pageUrl, row.pageTitle});
    QList<Row>& rows = rowsOf(list);
    rows.append({at, quint32(m_pages.size() - 1)});
    return int(rows.size() - 1);
}

quint32 FiledRows::storeAddress(const QString& address)
{
    for (int i = 0; i < m_recentCount; ++i)
        if (storedAt(m_recent[i], address))
            return m_recent[i];
    const qsizetype at = m_addresses.size();
    if (at > qsizetype(std::numeric_limits<quint32>::max()) - 10 - 2 * address.size())
        throw OutOfBoundsException();
    const bool narrow = fitsOneByte(address);
    appendHeader(m_addresses, quint64(address.size()) * 2 + (narrow ? 0 : 1));
    if (narrow)
        m_addresses.append(address.toLatin1());
    else
        m_addresses.append(reinterpret_cast<const char*>(address.constData()), address.size() * 2);
    m_recent[m_recentNext] = quint32(at);
    m_recentNext = (m_recentNext + 1) % kRecent;
    m_recentCount = std::max(m_recentCount, m_recentNext == 0 ? kRecent : m_recentNext);
    return quint32(at);
}

QString FiledRows::addressAt(qsizetype at) const
{
    const char* bytes = m_addresses.constData();
    const quint64 header = readHeader(bytes, at);
    const auto length = qsizetype(header / 2);
    if (header % 2 == 0)
        return QString::fromLatin1(bytes + at, length);
    QString text(length, Qt::Uninitialized);
    std::memcpy(text.data(), bytes + at, size_t(length) * 2);
    return text;
}

bool FiledRows::storedAt(qsizetype at, const QString& address) const
{
    const char* bytes = m_addresses.constData();
    const quint64 header = readHeader(bytes, at);
    if (qsizetype(header / 2) != address.size())
        return false;
    if (header % 2 == 0)
        return QLatin1StringView(bytes + at, address.size()) == address;
    return std::memcmp(bytes + at, address.constData(), size_t(address.size()) * 2) == 0;
}

QString FiledRows::address(ResultList list, int index) const
{
    return addressAt(rowsOf(list)[index].addressAt);
}

AddressRow FiledRows::row(ResultList list, int index) const
{
    const Page& page = pageOf(list, index);
    return {address(list, index), page.url, page.title};
}

void FiledRows::clear(ResultList list)
{
    rowsOf(list) = {};
    for (const QList<Row>& rows : m_rows)
        if (!rows.isEmpty())
            return;
    m_addresses = QByteArray();
    m_pages = {};
    m_recentCount = 0;
    m_recentNext = 0;
}

} // namespace ferrovane
