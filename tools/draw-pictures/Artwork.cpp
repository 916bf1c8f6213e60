#include "Artwork.h"

#include "Drawings.h"

namespace draw {

const std::vector<Artwork>& artworks()
{
    const QSize toolbar(32, 32);
    const QSize small(16, 16);
    static const std::vector<Artwork> list = {
        {"Icon_App_128x128", {128, 128}, appIcon},
        {"Icon_App_Default", {128, 128}, appIconDefault},
        {"LogoTalvenor", {90, 20}, [](QPainter& p) { logo(p, false); }},
        {"LogoTalvenor_Inverted", {90, 20}, [](QPainter& p) { logo(p, true); }},
        {"Btn_small_others", {26, 18}, toolsButton},
        {"Icon_Menu_License_Show", small, licenseShow},
        {"Icon_Menu_License_ResetPrefs", small, licenseResetPrefs},
        {"Btn_Run_Blue", toolbar, runBlue},
        {"Btn_Pause_Orange", toolbar, pauseOrange},
        {"Btn_Stop_Red", toolbar, stopRed},
        {"Btn_Document_LightBlue", toolbar, documentLightBlue},
        {"Btn_Reset_Blue", toolbar, resetBlue},
        {"Btn_Export_Green", toolbar, exportGreen},
        {"Btn_Support_Blue", toolbar, supportBlue},
        {"Btn_Prefs", toolbar, prefs},
        {"Btn_Duplicate_lightblue", toolbar, duplicateLightBlue},
        {"Btn_Skip_Orange", toolbar, skipOrange},
        {"Btn_Server_Blue", toolbar, serverBlue},
        {"Btn_Add_Blue", toolbar, addBlue},
        {"Btn_Composing_Orange", toolbar, composingOrange},
        {"Btn_Delete_Red", toolbar, deleteRed},
        {"IconNote", {20, 16}, note},
        {"IconStop", {20, 16}, stop},
        {"IconAlert", small, alert},
        {"Icon_Server", small, server},
        {"IconPlugged", {22, 11}, plugged},
        {"IconUnplugged", {22, 11}, unplugged},
        {"Icon_Locked_Grey", small, locked},
        {"Icon_DoubleArrow", {12, 14}, doubleArrow},
        {"Icon_Menu_Server", small, menuServer},
        {"Icon_Menu_WebPage", small, menuWebPage},
        {"Icon_OK_Thick", small, okThick},
        {"Icon_KO_Thick", small, koThick},
        {"Icon_Cards", small, cards},
        {"Icon_Recipient_Verified", small, recipientVerified},
        {"Icon_Recipient_Unsubscribed", small, recipientUnsubscribed},
        {"Icon_Recipient_Duplicate", small, recipientDuplicate},
        {"Icon_Star_Rating_off", {23, 23}, starOff},
        {"Icon_Star_Rating_on", {23, 23}, starOn},
        {"Icon_Star_Rating_blue", {23, 23}, starBlue},
    };
    return list;
}

} // namespace draw
