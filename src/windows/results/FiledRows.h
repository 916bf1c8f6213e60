// The rows filed in a crawl window's three result lists, held once for all three. A list holds
// thousands of rows per thousand pages, so a row is two numbers: where its address lies in one
// block of packed texts, and its page, whose URL and title are kept once for all the rows found
// on it. An address filed again shortly after (a site's own address on every page) is kept once.
// The lists' models show these rows; nothing here is a Qt model.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "windows/export/core/AddressRow.h"

namespace ferrovane {

// The lists by the number the export choice gives them; also their page of the page panel + 1.
enum class ResultList { Valid = 1, Bad = 2, Duplicate = 3 };

class FiledRows {
public:
    int count(ResultList list) const { return int(rowsOf(list).size()); }

    // Appends a row at the end of list; returns its index there. A row whose page URL and title
    // are those of the row filed just before it, in any list, shares that page.
    int append(ResultList list, const AddressRow& row);

    // A row's cells; index must be below count(list).
    QString address(ResultList list, int index) const;
    const QString& pageUrl(ResultList list, int index) const { return pageOf(list, index).url; }
    const QString& pageTitle(ResultList list, int index) const { return pageOf(list, index).title; }
    AddressRow row(ResultList list, int index) const;

    // Removes every row of list. The addresses and pages go once no list holds rows.
    void clear(ResultList list);

private:
    struct Row {
        quint32 addressAt; // in m_addresses: the length and width, then the characters
        quint32 page;
    };
    struct Page {
        QString url;
        QString title;
    };

    QList<Row>& rowsOf(ResultList list) { return m_rows[int(list) - 1]; }
    const QList<Row>& rowsOf(ResultList list) const { return m_rows[int(list) - 1]; }
    const Page& pageOf(ResultList list, int index) const { return m_pages[rowsOf(list)[index].page]; }
    quint32 storeAddress(const QString& address);

    // Lists grow by reallocation in place, so a long list is never held twice while it grows.
    QList<Row> m_rows[3];
    QByteArray m_addresses;
    QList<Page> m_pages;
    // The addresses stored last, by their place in m_addresses.
    static constexpr int kRecent = 4;
    quint32 m_recent[kRecent] = {};
    int m_recentCount = 0;
    int m_recentNext = 0;
};

} // namespace ferrovane
