// The error log, the debug trace and the handler of last resort.
#include "app/Main.h"

#include <QTimer>

#include "base/Failure.h"
#include "base/FileIO.h"
#include "base/LogFiles.h"
#include "platform/AlertPresenter.h"
#include "platform/Clock.h"
#include "platform/SystemLog.h"

namespace {

QString linePrefix(const QDateTime& t)
{
    QString prefix;
    ferrovane::appendLogTime(prefix, t);
    return prefix;
}

QString fileName(const char* stem, const QDateTime& t)
{
    return ferrovane::dailyLogName(QLatin1String(stem), t.date());
}

// A logger that cannot write shows one box after the current handler has returned, so that no
// nested event loop runs inside a connection or timer event; boxes that come while one is
// pending or open are dropped.
void reportLoggerFailure(ferrovane::FailureKind kind)
{
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    const QString message = QStringLiteral("[Log_Exception]\n") + ferrovane::failureText(kind) + u'.';
    QTimer::singleShot(0, [message] {
        ferrovane::platform::AlertRequest box;
        box.message = message;
        box.actionCaption = QStringLiteral("OK");
        ferrovane::platform::alertPresenter().present(box);
        pending = false;
    });
}

// Appends line to the file named name in folder (kept open and buffered while a crawl runs). A
// file that cannot be opened or created is the nil-object failure; a write that fails after
// opening loses the line.
void appendLine(const ferrovane::FolderItem& folder, const QString& name, const QString& line)
{
    const ferrovane::FolderItem item = folder.child(name);
    if (item.isNil())
        return;
    if (ferrovane::LogFiles::instance().append(item.path(), (line + u'\n').toUtf8())
        == ferrovane::fileio::AppendResult::OpenFailed)
        throw ferrovane::NilObjectException();
}

} // namespace

void Main::Log_Exception(const QString& place, const QString& text)
{
    try {
        const QDateTime t = ferrovane::platform::now();
        const QString line = linePrefix(t) + u' ' + place + QStringLiteral(" - ") + text;
        if (Folder_ErrorLogs.isNil())
            return;
        appendLine(Folder_ErrorLogs, fileName("Error Log ", t), line);
    } catch (const ferrovane::Failure& f) {
        reportLoggerFailure(f.kind());
    }
}

void Main::Log_DebugInfo(qint64 index, const QString& place, const QString& text)
{
    if (Prefs_LogDebugInfo != 1)
        return;
    try {
        const QDateTime t = ferrovane::platform::now();
        const QString number = index >= 0 && index < 10 ? QStringLiteral("0%1").arg(index)
                                                        : QString::number(index);
        const QString line = linePrefix(t) + QStringLiteral(" [") + number + QStringLiteral("] ") + place
                             + QStringLiteral(" - ") + text;
        if (!Folder_ErrorLogs.isNil())
            appendLine(Folder_ErrorLogs, fileName("Debug Info ", t), line);
        ferrovane::platform::systemLog().debug(QStringLiteral("*** DEBUG INFO: ") + place
                                               + QStringLiteral(" - ") + text);
    } catch (const ferrovane::Failure& f) {
        reportLoggerFailure(f.kind());
    }
}

bool Main::Event_UnhandledException(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const ferrovane::Failure*>(&error)) {
        if (failure->kind() != ferrovane::FailureKind::UnsupportedOperation)
            Log_Exception(QStringLiteral("[Main] UnhandledException (event)"),
                          ferrovane::failureText(failure->kind()));
    }
    return true;
}
