// The URL-lists window's rows to and from the application object's URL-list table.
#include "windows/lists/Dlg_Lists.h"

#include "app/Main.h"
#include "windows/starturl/StartBox.h"

void Dlg_Lists::SaveList()
{
    if (!m_loaded)
        return;
    LB_Addresses()->commitEditing();
    Main& app = App();
    // Built aside and put in place in one step: no reader sees a half-built table.
    app.Prefs_URL_List = ferrovane::urllists::tableOf(m_rows->rows());
    app.Prefs_Save();
    // A crawl window that has closed since is not touched.
    if (ParentWindow)
        ferrovane::startbox::reloadStartBoxOf(ParentWindow);
}

void Dlg_Lists::LoadList()
{
    m_rows->clear();
    m_rows->append(ferrovane::urllists::rowsOf(App().Prefs_URL_List));
    m_loaded = true;
}
