// What the test-only page-analysis stand-ins recorded (AnalysisStub.cpp).
#pragma once

#include <QDateTime>
#include <QStringList>

namespace ferrovane::testing {

struct AnalysisCalls {
    QStringList parsed;  // pages handed to Link_Parse
    QStringList titles;  // the page title at each Link_Parse
    QStringList saved;   // url|type|w or -|content of each Link_Save
    int cleaned = 0;
    // What a Link_Save without writing reports.
    bool fileExists = false;
    QDateTime fileModified;
    void clear() { *this = AnalysisCalls(); }
};

AnalysisCalls& analysisCalls();

} // namespace ferrovane::testing
