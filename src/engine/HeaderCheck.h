// The rules of the header pre-check, apart from the connection: what a HEAD reply says about
// the file, and whether the file is worth fetching.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "platform/HttpTypes.h"

namespace ferrovane::engine {

// text with every CR LF, lone CR and lone LF written as lineBreak.
QString withLineBreaks(const QString& text, const QString& lineBreak);

struct HeadFacts {
    QString type;         // "" without Content-Type
    QString lastModified; // "" without Last-Modified
    qint64 size = 0;      // 0 without Content-Length
};
// Read from the whole reply text (lines ended by lineBreak), letter case ignored.
HeadFacts readHeadFacts(const QString& text, const QString& lineBreak);
// The same from headers already taken apart, each by its name.
HeadFacts readHeadFacts(const QList<platform::HttpHeader>& headers);

struct SizeRule {
    qint64 on = 0;   // 1 = on
    qint64 rule = 0; // 0 <, 1 <=, 2 >, 3 >=, 4 =, 5 <>
    qint64 amount = 0;
    qint64 unit = 0; // 0 bytes, 1 KB, 2 MB
};

struct HeadRules {
    qint64 fileHandling = 0; // 1 overwrite if newer, 3 just skip it; others test nothing
    bool fileExists = false;
    QDateTime fileModified;
    QDateTime replyModified; // invalid without Last-Modified
    SizeRule size1;
    SizeRule size2; // tested only together with size1
};

struct HeadVerdict {
    bool fetch = false;
    QString reason; // "[Older]", "[Too big]" ...; empty when fetched or when no rule names one
};

HeadVerdict judgeHead(const HeadFacts& facts, const HeadRules& rules);

} // namespace ferrovane::engine
