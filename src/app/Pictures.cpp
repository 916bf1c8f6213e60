/*
 * Turns a picture's name into a pixmap. Each accessor made by the macro at the end owns a static
 * slot, which asks the current loader when it holds no pixmap; the default loader reads PNG files
 * from the program's resources. A shared generation number makes every slot stale at once without
 * a list of slots. Nothing here is locked, and QPixmap belongs to the GUI thread, so call the
 * accessors from there.
 */
#include "app/Pictures.h"

#include <QFile>
#include <QGuiApplication>

// The resources live in a static library: nothing would pull them into the program unless
// something refers to them, and Q_INIT_RESOURCE must be used outside any namespace.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace ferrovane {

namespace {

unsigned g_generation = 0;

class ResourcePictureLoader : public PictureLoader {
public:
    // Registering here puts the resources in place before this loader's first load.
    ResourcePictureLoader() { initPictureResources(); }

    QPixmap load(const QString& name) override
    {
        const QString base = QStringLiteral(":/pictures/") + name;
        // Any ratio above 1.0 qualifies, so a 1.25 screen takes the dense file too.
        if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && QFile::exists(base + QStringLiteral("@2x.png"))) {
            QPixmap dense(base + QStringLiteral("@2x.png"));
            if (!dense.isNull()) {
                // Without this a 64-pixel-wide dense file would be laid out 64 units wide instead
                // of 32.
                dense.setDevicePixelRatio(2.0);
                return dense;
            }
        }
        // Also reached when the dense file exists but cannot be decoded.
        return QPixmap(base + QStringLiteral(".png"));
    }
};

} // namespace

const QPixmap& PictureSlot::get(QLatin1String name)
{
    // A slot at 0 that meets generation 1 drops its pixmap and takes on 1, so later calls keep the
    // reloaded one.
    if (m_generation != g_generation) {
        m_picture = QPixmap();
        m_generation = g_generation;
    }
    if (m_picture.isNull())
        m_picture = pictureLoader().load(name);
    // The reference is to the slot's own member, so a reload also changes what earlier callers
    // hold.
    return m_picture;
}

void testing::forgetLoadedPictures()
{
    // No slot is touched here; each notices the new number at its next get.
    ++g_generation;
}

template <>
PictureLoader& platform::Seam<PictureLoader>::defaultInstance()
{
    static ResourcePictureLoader loader;
    return loader;
}

} // namespace ferrovane

// The accessor's name becomes the file name, so the two must be renamed together: Btn_Prefs loads
// :/pictures/Btn_Prefs.png.
#define FERROVANE_PICTURE(name)                                                                              \
    const QPixmap& name()                                                                                    \
    {                                                                                                        \
        static ferrovane::PictureSlot slot;                                                                  \
        return slot.get(QLatin1String(#name));                                                               \
    }

FERROVANE_PICTURE(Icon_App_128x128)
FERROVANE_PICTURE(Icon_App_Default)
FERROVANE_PICTURE(LogoTalvenor)
FERROVANE_PICTURE(LogoTalvenor_Inverted)
FERROVANE_PICTURE(Btn_small_others)
FERROVANE_PICTURE(Icon_Menu_License_Show)
FERROVANE_PICTURE(Icon_Menu_License_ResetPrefs)
FERROVANE_PICTURE(Btn_Run_Blue)
FERROVANE_PICTURE(Btn_Pause_Orange)
FERROVANE_PICTURE(Btn_Stop_Red)
FERROVANE_PICTURE(Btn_Document_LightBlue)
FERROVANE_PICTURE(Btn_Reset_Blue)
FERROVANE_PICTURE(Btn_Export_Green)
FERROVANE_PICTURE(Btn_Support_Blue)
FERROVANE_PICTURE(Btn_Prefs)
FERROVANE_PICTURE(Btn_Duplicate_lightblue)
FERROVANE_PICTURE(Btn_Skip_Orange)
FERROVANE_PICTURE(Btn_Server_Blue)
FERROVANE_PICTURE(Btn_Add_Blue)
FERROVANE_PICTURE(Btn_Composing_Orange)
FERROVANE_PICTURE(Btn_Delete_Red)
FERROVANE_PICTURE(IconNote)
FERROVANE_PICTURE(IconStop)
FERROVANE_PICTURE(IconAlert)
FERROVANE_PICTURE(Icon_Server)
FERROVANE_PICTURE(IconPlugged)
FERROVANE_PICTURE(IconUnplugged)
FERROVANE_PICTURE(Icon_Locked_Grey)
FERROVANE_PICTURE(Icon_DoubleArrow)
FERROVANE_PICTURE(Icon_Menu_Server)
FERROVANE_PICTURE(Icon_Menu_WebPage)
FERROVANE_PICTURE(Icon_OK_Thick)
FERROVANE_PICTURE(Icon_KO_Thick)
FERROVANE_PICTURE(Icon_Cards)
FERROVANE_PICTURE(Icon_Recipient_Verified)
FERROVANE_PICTURE(Icon_Recipient_Unsubscribed)
FERROVANE_PICTURE(Icon_Recipient_Duplicate)
FERROVANE_PICTURE(Icon_Star_Rating_off)
FERROVANE_PICTURE(Icon_Star_Rating_on)
FERROVANE_PICTURE(Icon_Star_Rating_blue)
