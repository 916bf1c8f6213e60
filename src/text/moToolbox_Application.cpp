// Application information: the long version text, the date number, file extensions, the sandbox.
#include "text/moToolbox.h"

#include "base/Failure.h"
#include "text/Catalogue.h"

namespace ferrovane::text {

QString longVersionText(const VersionData& version, const QString& languageCode)
{
    QString text = QString::number(version.major) + u'.' + QString::number(version.minor);
    if (version.patch > 0)
        text += u'.' + QString::number(version.patch);
    switch (version.stage) {
    case 0: text += u'd'; break;
    case 1: text += u'a'; break;
    case 2: text += u'b'; break;
    default: break;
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
    return ferrovane::text::longVersionText(App().AppVersion, Version::kLanguageCode());
}

qint64 Date_ConvertToNumber(const QDateTime& date)
{
    if (!date.isValid())
        throw ferrovane::NilObjectException();
    const QDate d = date.date();
    return qint64(d.year()) * 10000 + d.month() * 100 + d.day();
}

QString File_GetExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool Sandbox_isSandboxed()
{
    return false;
}

} // namespace moToolbox
