// The header pre-check: a HEAD request first, and the file fetched only when its type, date and
// size pass the rules. The crawl session keeps it switched off.
#include "engine/HTTP_Socket.h"

#include "base/Failure.h"
#include "base/TextUtils.h"
#include "engine/HeaderCheck.h"
#include "engine/QueueColumns.h"
#include "engine/ReplyText.h"
#include "text/Catalogue.h"
#include "text/DateTools.h"

using ferrovane::guarded;
using ferrovane::notNil;
namespace Col = ferrovane::QueueColumn;

// Settles a HEAD reply and decides whether a GET follows for the same row. Two entries, one for
// header text gathered in HTTP_Buffer and one for a whole Reply, run the status handling first and
// read the header facts only when it returns true. Both end in HTTP_JudgeHead, where absent facts
// stand for a refused status. That step either sends the GET on the row still held or marks the
// row done and claims the next one.
void HTTP_Socket::HTTP_ReadParseHeader()
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseHeader (method)"), [&] {
        namespace engine = ferrovane::engine;
        Trace("HTTP_ReadParseHeader", QStringLiteral("IN"));
        const QString text = engine::withLineBreaks(QString::fromUtf8(HTTP_Buffer), LineBreak);
        const qsizetype blockEnd = text.indexOf(LineBreak + LineBreak);
        // Without a blank line the header block is still incomplete: the buffer is kept, and the
        // next piece is parsed again from the start.
        if (blockEnd < 0) {
            Trace("HTTP_ReadParseHeader", QStringLiteral("OUT"));
            return;
        }
        const bool passed = HTTP_HandleHTTPStatusCode(text.left(blockEnd));
        HTTP_JudgeHead(passed ? std::optional(engine::readHeadFacts(text, LineBreak)) : std::nullopt);
        Trace("HTTP_ReadParseHeader", QStringLiteral("OUT"));
    });
}

void HTTP_Socket::HTTP_ReadHead(const ferrovane::engine::Reply& reply, qint64 bytes)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseHeader (method)"), [&] {
        namespace engine = ferrovane::engine;
        Trace("HTTP_ReadParseHeader", QStringLiteral("IN"));
        const bool passed = HTTP_HandleStatus(reply.status, engine::locationOf(reply.headers), bytes);
        HTTP_JudgeHead(passed ? std::optional(engine::readHeadFacts(reply.headers)) : std::nullopt);
        Trace("HTTP_ReadParseHeader", QStringLiteral("OUT"));
    });
}

// The file is fetched when its HEAD reply passed and the facts pass the rules; otherwise its row
// is done, skipped when a rule says why.
void HTTP_Socket::HTTP_JudgeHead(const std::optional<ferrovane::engine::HeadFacts>& facts)
{
    namespace engine = ferrovane::engine;
    QString reason;
    bool proceed = false;
    if (facts) {
        if (Prefs_LogTransactions == 1)
            HTTP_Log(HTTP_ShowStatus(HTTP_Status_Code));
        engine::HeadRules rules;
        rules.fileHandling = Prefs_FileHandling;
        if (Prefs_SaveFile && (Prefs_FileHandling == 1 || Prefs_FileHandling == 3))
            Link_Save(CurrentHost + CurrentURL + CurrentPath, QByteArray(), QString(), QString(), false);
        rules.fileExists = File_Exists;
        rules.fileModified = File_ModificationDate;
        if (!facts->lastModified.isEmpty()) {
            // HTTP dates are in GMT; the date reader leaves the zone out.
            const QDateTime local = DateTools::StringToDate(facts->lastModified);
            // The clock time is relabelled, not converted: 10:00 read from the header becomes
            // 10:00 UTC, where a conversion would shift it by the machine's offset.
            rules.replyModified = QDateTime(local.date(), local.time(), Qt::UTC);
        }
        rules.size1 = {Prefs_FileSize1, Prefs_FileSize1Rule, Prefs_FileSize1Size, Prefs_FileSize1Unit};
        rules.size2 = {Prefs_FileSize2, Prefs_FileSize2Rule, Prefs_FileSize2Size, Prefs_FileSize2Unit};
        const engine::HeadVerdict verdict = engine::judgeHead(*facts, rules);
        proceed = verdict.fetch;
        reason = verdict.reason;
    }
    auto& h = *notNil(InterfaceHandler);
    // The GET's reply must start in an empty buffer, since the parser reads the status from its
    // beginning.
    HTTP_Buffer.clear();
    m_replyInHand = 0;
    if (proceed) {
        // Set before the request, because HTTP_Intake picks the header or full reader by this
        // command.
        CurrentCommand = QStringLiteral("GET");
        HTTP_Get(QStringLiteral("GET"));
    } else {
        h.Send_UpdateListRow(QueueIndex, Col::LockMark, Multilingua::kDone());
        // With a refused status the reason is empty, so the texts the status handling wrote on the
        // row stay.
        if (!reason.isEmpty()) {
            h.Send_UpdateListRow(QueueIndex, Col::TypeText, reason);
            h.Send_UpdateListRow(QueueIndex, Col::StatusText, Multilingua::kSkipped());
        }
        CurrentCommand = QStringLiteral("HEAD");
        GotoNextURLinList();
    }
}
