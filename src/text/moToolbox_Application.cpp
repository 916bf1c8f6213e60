// Application information: the long version text, the activity, the date number, the sandbox.
#include "text/moToolbox.h"

#include "base/Failure.h"
#include "text/Catalogue.h"

namespace ferrovane::text {

// Version 1.3.5 at stage 2 with code "US" and non-release 8 gives "1.3.5b-US (8)"; with patch 0 it
// is "1.3b-US (8)". The stage letter comes before the language code.
QString longVersionText(const VersionData& version, const QString& languageCode)
{
    QString text = QString::number(version.major) + u'.' + QString::number(version.minor);
    if (version.patch > 0)
        text += u'.' + QString::number(version.patch);
    switch (version.stage) {
    case 0:
        text += u'd';
        break;
    case 1:
        text += u'a';
        break;
    case 2:
        text += u'b';
        break;
    // Any other stage adds no letter.
    default:
        break;
    }
    if (!languageCode.isEmpty())
        text += u'-' + languageCode;
    if (version.nonRelease > 0)
        text += QLatin1String(" (") + QString::number(version.nonRelease) + u')';
    return text;
}

} // namespace ferrovane::text

namespace moToolbox {

QString Application_GetLongVersion()
{
    return ferrovane::text::longVersionText(ferrovane::kProgramVersion, Version::kLanguageCode());
}

void Application_SetAppNapStatus(bool allow, std::shared_ptr<ferrovane::platform::Activity>& activity,
                                 ferrovane::platform::ProcessInfo& processInfo)
{
    processInfo = ferrovane::platform::currentProcess();
    // Allowing drops this holder's share, which does nothing when none is held. Otherwise the new
    // activity begins before the assignment releases the old one, so there is no gap between them.
    if (allow)
        activity.reset();
    else
        activity = ferrovane::platform::activities().begin(QStringLiteral("User-requested action initiated"));
}

qint64 Date_ConvertToNumber(const QDateTime& date)
{
    if (!date.isValid())
        throw ferrovane::NilObjectException();
    const QDate d = date.date();
    // Month and day take two digits each: 2024 * 10000 + 3 * 100 + 7 = 20240307, so later dates
    // give larger numbers.
    return qint64(d.year()) * 10000 + d.month() * 100 + d.day();
}

bool Sandbox_isSandboxed()
{
    return false;
}

} // namespace moToolbox
