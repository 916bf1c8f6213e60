/*
 * Packs the rows of three lists into one block of addresses and one table of pages. An address is
 * compared with the few stored last and a page with the last one only, so either is stored again
 * when it returns later.
 */
#include "windows/results/FiledRows.h"

#include <algorithm>
#include <limits>

#include "base/Failure.h"
#include "crawl/PackedTexts.h"

namespace ferrovane {

int FiledRows::append(ResultList list, const AddressRow& row)
{
    // Row numbers and character positions are 32 bits wide.
    if (m_pages.size() >= qsizetype(std::numeric_limits<quint32>::max())
        || count(list) == std::numeric_limits<int>::max())
        throw OutOfBoundsException();
    const quint32 at = storeAddress(row.address);
    // The addresses of one page are filed one after another.
    if (m_pages.isEmpty() || m_pages.last().url != row.pageUrl || m_pages.last().title != row.pageTitle)
        m_pages.append({row.pageUrl, row.pageTitle});
    QList<Row>& rows = rowsOf(list);
    // The last page is this row's in both cases, just added or found equal.
    rows.append({at, quint32(m_pages.size() - 1)});
    return int(rows.size() - 1);
}

quint32 FiledRows::storeAddress(const QString& address)
{
    for (int i = 0; i < m_recentCount; ++i)
        if (packed::textIs(m_addresses, m_recent[i], address))
            return m_recent[i];
    const quint32 at = packed::appendWithin32Bits(m_addresses, address);
    m_recent[m_recentNext] = at;
    m_recentNext = (m_recentNext + 1) % kRecent;
    // The places form a ring. After three stores the count is 3; the fourth wraps the next place
    // to 0 and sets the count to 4, where it stays, and the fifth overwrites the oldest.
    m_recentCount = std::max(m_recentCount, m_recentNext == 0 ? kRecent : m_recentNext);
    return at;
}

QString FiledRows::address(ResultList list, int index) const
{
    return packed::textAt(m_addresses, rowsOf(list)[index].addressAt);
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
    // The remembered places point into the block just dropped and would match wrong bytes in a new
    // one.
    m_recentCount = 0;
    m_recentNext = 0;
}

} // namespace ferrovane
