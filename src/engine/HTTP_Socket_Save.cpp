// The connection's saving of fetched files and re-linking of saved pages.
#include "engine/HTTP_Socket.h"

#include "analysis/FileSaving.h"
#include "analysis/Relinking.h"
#include "base/Failure.h"
#include "base/LogHost.h"

using ferrovane::guarded;
using ferrovane::placeText;
namespace analysis = ferrovane::analysis;

// Hands the fetched bytes and the connection's save preferences to saveFetchedFile, then takes
// back what it found out about the file on disk. A write that fails comes back as an outcome and a
// Failure arrives as an exception; both end up in the log under the same place text.
void HTTP_Socket::Link_Save(const QString& url, const QByteArray& content, const QString& mimeType,
                            const QString& lastModified, bool write)
{
    const QString place = placeText("HTTP_Socket", "Link_Save");
    // Declared outside the try so that the catch can still name the path. It is empty there when
    // savePathText itself raised the failure.
    QString pathText;
    try {
        pathText = analysis::savePathText(url);
        analysis::SaveSettings settings;
        settings.saveFile = Prefs_SaveFile;
        settings.downloadPath = Prefs_Download_Path;
        settings.rebuildHierarchy = Prefs_RebuildHierarchy;
        settings.fileHandling = Prefs_FileHandling;
        settings.fileTypes = &Prefs_etx_map;
        // Goes in with the connection's present values and is copied back after the call, also
        // when the outcome is WriteFailed. If a Failure is thrown first, both members keep their
        // old values.
        analysis::ExistingFile existing{File_Exists, File_ModificationDate};
        const analysis::SaveResult result = analysis::saveFetchedFile(url, content, mimeType, lastModified,
                                                                      write, settings, existing);
        File_Exists = existing.exists;
        File_ModificationDate = existing.modified;
        if (result.outcome == analysis::SaveOutcome::WriteFailed)
            ferrovane::logHost().Log_Exception(place, result.error + u'\n' + u'<' + result.filePath + u'>');
    } catch (const ferrovane::Failure& f) {
        // This kind is passed on unlogged, so the caller has to deal with it; the other kinds end
        // here.
        if (f.kind() == ferrovane::FailureKind::UnsupportedOperation)
            throw;
        ferrovane::logHost().Log_Exception(place,
                                           ferrovane::failureText(f.kind()) + u'\n' + u'<' + pathText + u'>');
    }
}

QString HTTP_Socket::Link_Relink(const QString& currentURL, const QString& html)
{
    return guarded(placeText("HTTP_Socket", "Link_Relink"), [&] {
        Trace("Link_Relink", QStringLiteral("IN"));
        analysis::RelinkSettings settings;
        settings.relink = Prefs_Relink == 1;
        settings.host = CurrentHost;
        settings.allowExternal = Prefs_AllowExternalURL;
        settings.lineBreak = LineBreak;
        QString text = analysis::prepareForRelinking(html, settings);
        // Each pass works on the text the pass before it returned, so the changes add up over the
        // attribute and quote pairs. With re-linking off or no page URL, the result of
        // prepareForRelinking is returned as it is.
        if (settings.relink && !currentURL.isEmpty())
            for (const analysis::RelinkPass& pass : analysis::kRelinkPasses)
                text = Link_Relinker(currentURL, text, QLatin1String(pass.attribute),
                                     QLatin1String(pass.quote));
        Trace("Link_Relink", QStringLiteral("OUT"));
        return text;
    });
}

QString HTTP_Socket::Link_Relinker(const QString& url, const QString& html, const QString& attribute,
                                   const QString& quote)
{
    return guarded(QStringLiteral("[HTTP_Socket] Link_Relinker (Method)"), [&] {
        Trace("Link_Relinker", QStringLiteral("IN"));
        const QString text = analysis::relinkAttribute(url, html, attribute, quote);
        Trace("Link_Relinker", QStringLiteral("OUT"));
        return text;
    });
}
