// The user guide: which guide belongs to the running translation, where it may be installed
// beside the application, and opening it with the desktop's program for it.
#include "app/Main.h"

#include "base/Failure.h"
#include "platform/DocumentOpener.h"
#include "platform/Folders.h"
#include "text/Catalogue.h"
#include "text/DesktopOpening.h"

namespace {

using ferrovane::FolderItem;

struct Guide {
    const char16_t* code;
    const char16_t* languageFolder;
    const char16_t* file;
};

// The French, Spanish and Russian folder names are stored decomposed (a base letter and a
// combining mark), the others precomposed; names on disk are matched byte for byte.
constexpr Guide kGuides[] = {
    {u"US", u"English", u"User Guide.rtfd"},
    {u"FR", u"Franc\u0327ais", u"Manuel.rtfd"},
    {u"DE", u"Deutsch", u"Benutzerhandbuch.rtfd"},
    {u"ES", u"Espan\u0303ol", u"Manual del usuario.rtfd"},
    {u"IT", u"Italiano", u"Manuale.rtfd"},
    {u"NL", u"Nederlands", u"Gebruikershandleiding.rtfd"},
    {u"BR", u"Portugu\u00eas", u"Guia do Usu\u00e1rio.rtfd"},
    {u"SE", u"Svenska", u"Handbok.rtfd"},
    {u"JP", u"\u65e5\u672c\u8a9e", u"\u30e6\u30fc\u30b6\u30fc\u30ac\u30a4\u30c9.pdf"},
    {u"RU", u"\u0420\u0443\u0441\u0441\u043a\u0438\u0306\u0439",
     u"\u0420\u0443\u043a\u043e\u0432\u043e\u0434\u0441\u0442\u0432\u043e \u043f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044f.rtfd"},
    {u"SCH", u"\u4e2d\u6587\u7b80\u4f53", u"\u7528\u6237\u6307\u5357.rtfd"},
};

// The English guide stands in for every language the table does not list.
const Guide& guideFor(const QString& languageCode)
{
    for (const Guide& g : kGuides) {
        if (languageCode.compare(QString::fromUtf16(g.code), Qt::CaseInsensitive) == 0)
            return g;
    }
    return kGuides[0];
}

const QString kEnglishGuide = QStringLiteral("User Guide.rtfd");

// The item named name in folder, or nil when there is none.
FolderItem existing(const FolderItem& folder, const QString& name)
{
    const FolderItem item = folder.child(name);
    return item.exists() ? item : FolderItem();
}

// Components/Help/<code>/html/index.html, the folder "us" standing in for a code that has no
// folder of its own.
FolderItem helpPage(const FolderItem& application, const QString& languageCode)
{
    const FolderItem help = existing(existing(application, QStringLiteral("Components")),
                                     QStringLiteral("Help"));
    FolderItem language = existing(help, languageCode);
    if (language.isNil())
        language = existing(help, QStringLiteral("us"));
    return existing(existing(language, QStringLiteral("html")), QStringLiteral("index.html"));
}

// The first guide that the four places in folder base hold; nil when none holds one.
FolderItem installedGuide(const FolderItem& base, const QString& folderName, const QString& languageFolder,
                          const QString& guideFile, const QString& languageCode)
{
    if (const FolderItem page = helpPage(base, languageCode); !page.isNil())
        return page;

    const FolderItem documentation = existing(base, folderName);
    if (const FolderItem guide = existing(existing(documentation, languageFolder), guideFile); !guide.isNil())
        return guide;

    FolderItem guide = existing(documentation, guideFile);
    if (guide.isNil())
        guide = existing(documentation, kEnglishGuide);
    if (!guide.isNil())
        return guide;

    guide = existing(base, guideFile);
    return guide.isNil() ? existing(base, kEnglishGuide) : guide;
}

} // namespace

void Main::Help_Show()
{
    Help_Show(Version::kLanguageCode());
}

void Main::Help_Show(const QString& languageCode)
{
    ferrovane::guarded(ferrovane::placeText("Main", "Help_Show"), [&] {
        const Guide& guide = guideFor(languageCode);
        const FolderItem item = Help_GetManual(QStringLiteral("Documentation"),
                                               QString::fromUtf16(guide.languageFolder),
                                               QString::fromUtf16(guide.file), languageCode);
        // The last place gives its item even when nothing is installed; asking the desktop to
        // open a missing file could make it show an error, and the program stays silent instead.
        if (item.exists() && !ferrovane::platform::documentOpener().open(item.path()))
            ferrovane::text::showNotOpened(GenericErrors::kError_GuideNotOpened(),
                                           GenericErrors::kError_GuideNotOpenedComment(), item.path());
    });
}

void Main::Browser_Open(const QUrl& url)
{
    ferrovane::text::openWebAddress(url);
}

FolderItem Main::Help_GetManual(const QString& folderName, const QString& languageFolder,
                                const QString& guideFile)
{
    return Help_GetManual(folderName, languageFolder, guideFile, Version::kLanguageCode());
}

FolderItem Main::Help_GetManual(const QString& folderName, const QString& languageFolder,
                                const QString& guideFile, const QString& languageCode)
{
    return ferrovane::guarded(ferrovane::placeText("Main", "Help_GetManual"), [&]() -> FolderItem {
        const FolderItem application(ferrovane::platform::folders().application());
        if (const FolderItem guide = installedGuide(application, folderName, languageFolder, guideFile,
                                                    languageCode);
            !guide.isNil())
            return guide;
        // An installed copy keeps its guide in the data folder, not beside the executable.
        for (const QString& data : ferrovane::platform::folders().applicationData())
            if (const FolderItem guide = installedGuide(FolderItem(data), folderName, languageFolder,
                                                        guideFile, languageCode);
                !guide.isNil())
                return guide;

        // Beside the application, whether it exists or not.
        if (application.isNil())
            throw ferrovane::NilObjectException();
        const FolderItem guide = application.child(guideFile);
        return guide.exists() ? guide : application.child(kEnglishGuide);
    });
}
