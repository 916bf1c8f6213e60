// The header pre-check: a HEAD request first, and the file fetched only when its type, date and
// size pass the rules. The crawl session keeps it switched off.
#include "engine/HTTP_Socket.h"

#include "base/Failure.h"
#include "base/TextUtils.h"
#include "engine/HeaderCheck.h"
#include "engine/QueueColumns.h"
#include "text/Catalogue.h"
#include "text/DateTools.h"

using ferrovane::guarded;
using ferrovane::notNil;
namespace Col = ferrovane::QueueColumn;

void HTTP_Socket::HTTP_ReadParseHeader()
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseHeader (method)"), [&] {
        namespace engine = ferrovane::engine;
        Trace("HTTP_ReadParseHeader", QStringLiteral("IN"));
        const QString text = engine::withLineBreaks(QString::fromUtf8(HTTP_Buffer), LineBreak);
        const qsizetype blockEnd = text.indexOf(LineBreak + LineBreak);
        if (blockEnd < 0) {
            Trace("HTTP_ReadParseHeader", QStringLiteral("OUT"));
            return;
        }
        QString reason;
        bool proceed = false;
        if (HTTP_HandleHTTPStatusCode(text.left(blockEnd))) {
            if (Prefs_LogTransactions == 1)
                HTTP_Log(HTTP_ShowStatus(HTTP_Status_Code));
            const engine::HeadFacts facts = engine::readHeadFacts(text, LineBreak);
            engine::HeadRules rules;
            rules.fileHandling = Prefs_FileHandling;
            if (Prefs_SaveFile && (Prefs_FileHandling == 1 || Prefs_FileHandling == 3))
                Link_Save(CurrentHost + CurrentURL + CurrentPath, QByteArray(), QString(), QString(), false);
            rules.fileExists = File_Exists;
            rules.fileModified = File_ModificationDate;
            if (!facts.lastModified.isEmpty()) {
                // HTTP dates are in GMT; the date reader leaves the zone out.
                const QDateTime local = DateTools::StringToDate(facts.lastModified);
                rules.replyModified = QDateTime(local.date(), local.time(), Qt::UTC);
            }
            rules.size1 = {Prefs_FileSize1, Prefs_FileSize1Rule, Prefs_FileSize1Size, Prefs_FileSize1Unit};
            rules.size2 = {Prefs_FileSize2, Prefs_FileSize2Rule, Prefs_FileSize2Size, Prefs_FileSize2Unit};
            const engine::HeadVerdict verdict = engine::judgeHead(facts, rules);
            proceed = verdict.fetch;
            reason = verdict.reason;
        }
        auto& h = *notNil(InterfaceHandler);
        if (proceed) {
            HTTP_Buffer.clear();
            CurrentCommand = QStringLiteral("GET");
            HTTP_Get(QStringLiteral("GET"));
        } else {
            HTTP_Buffer.clear();
            h.Send_UpdateListRow(QueueIndex, Col::LockMark, Multilingua::kDone());
            if (!reason.isEmpty()) {
                h.Send_UpdateListRow(QueueIndex, Col::TypeText, reason);
                h.Send_UpdateListRow(QueueIndex, Col::StatusText, Multilingua::kSkipped());
            }
            CurrentCommand = QStringLiteral("HEAD");
            GotoNextURLinList();
        }
        Trace("HTTP_ReadParseHeader", QStringLiteral("OUT"));
    });
}
