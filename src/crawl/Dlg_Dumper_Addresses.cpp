// What becomes of the URLs and e-mail addresses page analysis finds: the crawl's known links,
// the verdict on each address and its filing in the valid, bad or duplicate list, and the
// window's register of addresses filed as valid.
#include "crawl/CrawlControl.h"

#include <QTreeWidget>

#include "analysis/MailParsingLib_v1_Lite.h"
#include "app/Pictures.h"
#include "base/Failure.h"
#include "crawl/AddressRegister.h"
#include "crawl/QueueModel.h"

namespace {

// Appends an address row (address, page URL, page title) with its picture; the row is selected.
template <class Control>
void fileAddress(Control& control, QTreeWidget* list, const QPixmap& picture, const QString& email,
                 const QString& url, const QString& title)
{
    auto* item = new QTreeWidgetItem();
    item->setText(0, email);
    item->setIcon(0, QIcon(picture));
    item->setText(1, url);
    item->setText(2, title);
    control.addListRow(ferrovane::notNil(list), item);
}

} // namespace

bool Dlg_Dumper::InterfaceHandler_isURLDuplicate(HTTP_InterfaceHandler&, const QString& url)
{
    return ferrovane::notNil(gAddressBase)->isDuplicate(url);
}

bool Dlg_Dumper::InterfaceHandler_isEmailValid(HTTP_InterfaceHandler&, const QString& email, const QString& url,
                                               const QString& title, qint64 row)
{
    if (MailParsingLib_v1_Lite::ValidMailAddress(email)) {
        m_queue->countEmail(ferrovane::crawlcontrol::rowIndex(row));
        return true;
    }
    fileAddress(crawlControl(), m_LB_AddrList_Bad, Icon_Recipient_Unsubscribed(), email, url, title);
    Progress_Bad += 1;
    return false;
}

bool Dlg_Dumper::InterfaceHandler_isEmailDuplicate(HTTP_InterfaceHandler&, const QString& email, const QString& url,
                                                   const QString& title)
{
    if (Mail_Duplicate(email)) {
        fileAddress(crawlControl(), m_LB_AddrList_Dup, Icon_Recipient_Duplicate(), email, url, title);
        Progress_Dup += 1;
        return true;
    }
    fileAddress(crawlControl(), m_LB_AddrList, Icon_Recipient_Verified(), email, url, title);
    Progress_Good += 1;
    return false;
}

void Dlg_Dumper::Mail_Init()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Mail_Init"),
                       [this] { ferrovane::notNil(gEmailBase)->clear(); });
}

bool Dlg_Dumper::Mail_Duplicate(const QString& email)
{
    return ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Mail_Duplicate"),
                              [&] { return ferrovane::notNil(gEmailBase)->isDuplicate(email); });
}
