// What becomes of the URLs and e-mail addresses page analysis finds: the crawl's known links,
// the verdict on each address and its filing as valid, bad or duplicate, and the session's
// register of addresses filed as valid.
#include "crawl/CrawlSession.h"

#include <QTimer>

#include "analysis/MailParsingLib_v1_Lite.h"
#include "base/Failure.h"
#include "crawl/AddressRegister.h"
#include "crawl/QueueModel.h"

using ferrovane::AddressVerdict;

void CrawlSession::fileAddress(AddressVerdict verdict, const QString& email, const QString& url,
                               const QString& title)
{
    m_filed.append({verdict, email, url, title});
    // Published together, a moment later: a page often holds many addresses.
    if (m_filedPosted)
        return;
    m_filedPosted = true;
    QTimer::singleShot(0, this, [this] { flushFiledAddresses(); });
}

void CrawlSession::flushFiledAddresses()
{
    m_filedPosted = false;
    if (m_filed.isEmpty())
        return;
    QList<ferrovane::FiledAddress> filed = std::exchange(m_filed, {});
    emit addressesFiled(filed);
    // The list goes back emptied, its room kept: pages file a few addresses each, all crawl long.
    // One a handler filed meanwhile is left as it is.
    if (m_filed.isEmpty()) {
        filed.clear();
        m_filed.swap(filed);
    }
}

bool CrawlSession::InterfaceHandler_isURLDuplicate(HTTP_InterfaceHandler&, const QString& url)
{
    return ferrovane::notNil(gAddressBase)->isDuplicate(url);
}

bool CrawlSession::InterfaceHandler_isEmailValid(HTTP_InterfaceHandler&, const QString& email,
                                                 const QString& url, const QString& title, qint64 row)
{
    if (MailParsingLib_v1_Lite::ValidMailAddress(email)) {
        m_queue->countEmail(ferrovane::crawlcontrol::rowIndex(row));
        return true;
    }
    fileAddress(AddressVerdict::Bad, email, url, title);
    Progress_Bad += 1;
    return false;
}

bool CrawlSession::InterfaceHandler_isEmailDuplicate(HTTP_InterfaceHandler&, const QString& email,
                                                     const QString& url, const QString& title)
{
    if (Mail_Duplicate(email)) {
        fileAddress(AddressVerdict::Duplicate, email, url, title);
        Progress_Dup += 1;
        return true;
    }
    fileAddress(AddressVerdict::Valid, email, url, title);
    Progress_Good += 1;
    return false;
}

void CrawlSession::Mail_Init()
{
    ferrovane::guarded(ferrovane::placeText("Dlg_Dumper", "Mail_Init"),
                       [this] { ferrovane::notNil(gEmailBase)->clear(); });
}

bool CrawlSession::Mail_Duplicate(const QString& email)
{
    // Asked for every valid address: the place is made once.
    static const QString place = ferrovane::placeText("Dlg_Dumper", "Mail_Duplicate");
    return ferrovane::guarded(place, [&] { return ferrovane::notNil(gEmailBase)->isDuplicate(email); });
}

void CrawlSession::resetAddresses()
{
    m_filed.clear();
    ferrovane::notNil(gEmailBase)->clear();
    Progress_Good = 0;
    Progress_Dup = 0;
    Progress_Bad = 0;
}
