// Shared pieces of the link tests: a file-type map like the factory one, skip-rule tables and a
// recording link sink.
#pragma once

#include <QSet>
#include <QStringList>

#include "analysis/LinkSearch.h"

namespace ferrovane::testing {

// Rows of HTML-like types with both flags "1"; plain text, RTF and CSV with the download flag only.
inline StringTable factoryFileTypes()
{
    struct Row {
        const char* description;
        const char* mime;
        const char* extension;
        const char* kind;
        const char* download;
        const char* parse;
    };
    // Four rows share the type text/html and the kind "html", so only the extension tells them
    // apart.
    const Row rows[] = {
        {"HTML File", "text/html", ".htm", "html", "1", "1"},
        {"HTML File", "text/html", ".html", "html", "1", "1"},
        {"Style sheet", "text/css", ".css", "css", "1", "1"},
        {"PHP page", "text/html", ".php", "html", "1", "1"},
        {"ASP page", "text/html", ".asp", "html", "1", "1"},
        {"Plain text", "text/plain", ".txt", "text", "1", "0"},
        {"RTF", "text/rtf", ".rtf", "rtf", "1", "0"},
        {"CSV", "text/csv", ".csv", "csv", "1", "0"},
    };
    // Sized from the array, so a new row needs no other change; the eight rows here give an 8 by 9
    // table.
    StringTable map(int(std::size(rows)), 9);
    // Table rows and columns count from 1, unlike the array. Columns 5 and 6 are not written here.
    int r = 1;
    for (const Row& row : rows) {
        map.at(r, 1) = QString::fromUtf8(row.description);
        map.at(r, 2) = QString::fromUtf8(row.mime);
        map.at(r, 3) = QString::fromUtf8(row.extension);
        map.at(r, 4) = QString::fromUtf8(row.kind);
        map.at(r, 7) = QString::fromUtf8(row.download);
        map.at(r, 8) = QString::fromUtf8(row.parse);
        map.at(r, 9) = QStringLiteral("0");
        ++r;
    }
    return map;
}

// Rules of (code, pattern, enabled).
inline StringTable skipRules(std::initializer_list<std::array<const char*, 3>> rules)
{
    StringTable t(int(rules.size()), 3);
    int r = 1;
    for (const auto& rule : rules) {
        // Shifts the zero-based rule fields to columns 1 to 3, so the pattern, rule[1], lands in
        // column 2.
        for (int c = 0; c < 3; ++c)
            t.at(r, c + 1) = QString::fromUtf8(rule[size_t(c)]);
        ++r;
    }
    return t;
}

class RecordingSink : public analysis::LinkSink {
public:
    // Asking also marks: the first question about an address returns false and stores it, and a
    // repeat returns true.
    bool isKnown(const QString& address) override
    {
        // Logged before the lookup and in its original spelling, so repeats show up too.
        asked << address;
        // Addresses differing only in case count as one: after "/A.htm", "/a.htm" is known.
        const QString key = address.toCaseFolded();
        if (known.contains(key))
            return true;
        known.insert(key);
        return false;
    }
    void queue(const analysis::QueuedLink& link) override { queued.push_back(link); }
    // Counts each question, then compares: with cancelAfter at 2, the first two return false and
    // the third returns true.
    bool cancelRequested() override { return ++cancelQuestions > cancelAfter; }

    QStringList urls() const
    {
        QStringList out;
        for (const auto& q : queued)
            out << q.url;
        return out;
    }

    // Holds case-folded keys; an address seeded by a test must be folded too, or isKnown will not
    // find it.
    QSet<QString> known;
    QStringList asked;
    std::vector<analysis::QueuedLink> queued;
    int cancelQuestions = 0;
    // High enough that a test which leaves it alone is in practice not cancelled; 0 cancels at the
    // first question.
    int cancelAfter = 1 << 30;
};

} // namespace ferrovane::testing
