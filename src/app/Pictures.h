// The program's named pictures: one accessor per picture, named as the picture. Each loads its
// picture on first use and hands out that same object for the rest of the run.
#pragma once

#include <QLatin1String>
#include <QPixmap>

#include "platform/Seam.h"

namespace ferrovane {

// Where the pictures come from: the application's resources, or a fake in tests.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // The picture stored under name; a null pixmap when there is none.
    virtual QPixmap load(const QString& name) = 0;
};

inline PictureLoader& pictureLoader()
{
    return platform::Seam<PictureLoader>::get();
}

// The picture one accessor keeps. A picture that could not be loaded is not kept, so the next
// call asks the loader again.
class PictureSlot {
public:
    const QPixmap& get(QLatin1String name);

private:
    QPixmap m_picture;
    unsigned m_generation = 0;
};

namespace testing {
// Drops every loaded picture, so that a test sees each accessor's first call.
void forgetLoadedPictures();
}

} // namespace ferrovane

namespace ferrovane::platform {
// Loads ":/pictures/<name>.png", or its "@2x" variant on a high-density screen.
template <>
PictureLoader& Seam<PictureLoader>::defaultInstance();
}

// The application icon and the default one; the maker's logo for light and dark appearances.
const QPixmap& Icon_App_128x128();
const QPixmap& Icon_App_Default();
const QPixmap& LogoTalvenor();
const QPixmap& LogoTalvenor_Inverted();

// The about box's tools button and the icons of its tools menu.
const QPixmap& Btn_small_others();
const QPixmap& Icon_Menu_License_Show();
const QPixmap& Icon_Menu_License_ResetPrefs();

// Toolbar buttons.
const QPixmap& Btn_Run_Blue();
const QPixmap& Btn_Pause_Orange();
const QPixmap& Btn_Stop_Red();
const QPixmap& Btn_Document_LightBlue();
const QPixmap& Btn_Reset_Blue();
const QPixmap& Btn_Export_Green();
const QPixmap& Btn_Support_Blue();
const QPixmap& Btn_Prefs();
const QPixmap& Btn_Duplicate_lightblue();
const QPixmap& Btn_Skip_Orange();
const QPixmap& Btn_Server_Blue();
const QPixmap& Btn_Add_Blue();
const QPixmap& Btn_Composing_Orange();
const QPixmap& Btn_Delete_Red();

// Crawl status, queue rows and indicators.
const QPixmap& IconNote();
const QPixmap& IconStop();
const QPixmap& IconAlert();
const QPixmap& Icon_Server();
const QPixmap& IconPlugged();
const QPixmap& IconUnplugged();
const QPixmap& Icon_Locked_Grey();
const QPixmap& Icon_DoubleArrow();
const QPixmap& Icon_Menu_Server();
const QPixmap& Icon_Menu_WebPage();

// Address marks and result rows.
const QPixmap& Icon_OK_Thick();
const QPixmap& Icon_KO_Thick();
const QPixmap& Icon_Cards();
const QPixmap& Icon_Recipient_Verified();
const QPixmap& Icon_Recipient_Unsubscribed();
const QPixmap& Icon_Recipient_Duplicate();

// Rating stars.
const QPixmap& Icon_Star_Rating_off();
const QPixmap& Icon_Star_Rating_on();
const QPixmap& Icon_Star_Rating_blue();
