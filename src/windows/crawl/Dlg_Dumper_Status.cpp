// The status pictures, the site-authentication box, the hidden start button and the idle timer.
#include "windows/crawl/Dlg_Dumper.h"

#include <QCheckBox>
#include <QPointer>

#include "app/Main.h"
#include "app/Pictures.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/CrawlNeighbours.h"

void Dlg_Dumper::CV_ConnectionStatus_Opening()
{
    m_CV_ConnectionStatus->setBackdrop(IconUnplugged());
}

void Dlg_Dumper::Canvas7_Opening()
{
    m_Canvas7->setBackdrop(Icon_OK_Thick());
}

void Dlg_Dumper::Canvas8_Opening()
{
    m_Canvas8->setBackdrop(Icon_KO_Thick());
}

void Dlg_Dumper::Canvas9_Opening()
{
    m_Canvas9->setBackdrop(Icon_Cards());
}

// The canvases show their backdrop only.
void Dlg_Dumper::Canvas7_Paint(QPainter&) {}
void Dlg_Dumper::Canvas8_Paint(QPainter&) {}
void Dlg_Dumper::Canvas9_Paint(QPainter&) {}

bool Dlg_Dumper::CK_Auth_MouseDown(qint64, qint64)
{
    return true;
}

void Dlg_Dumper::CK_Auth_MouseUp(qint64, qint64)
{
    m_CK_Auth->setChecked(true);
}

void Dlg_Dumper::CK_Auth_ValueChanged()
{
    m_session->setAuth(m_CK_Auth->isChecked());
    if (!m_CK_Auth->isChecked())
        return;
    const QPointer<Dlg_Dumper> self(this);
    ferrovane::crawlwindow::neighbours().showAuthSettings(this, [self] {
        if (!self)
            return;
        if (App().Prefs_UserID.isEmpty() || App().Prefs_Password.isEmpty()) {
            self->m_CK_Auth->setChecked(false);
            self->m_session->setAuth(false);
        }
        // The credentials reach the snapshot now, not only at the next idle activation, which
        // need not come after a sheet.
        self->takeSettingsSnapshotWhileIdle();
    });
}

void Dlg_Dumper::Push_Start_Pressed() {}

void Dlg_Dumper::Timer_DoEvents_Action() {}
