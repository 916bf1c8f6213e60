/*
 * Passes a received page to its connection as one reply text, or marks that connection's queue row
 * as failed. PageReceived ties the two handlers together: once a page has come in, a later error
 * changes neither the row nor the error count.
 */
#include "engine/HTTP_Vrq_HTTPSocket.h"

#include "base/Failure.h"
#include "engine/HTTP_Socket.h"
#include "engine/QueueColumns.h"
#include "text/Catalogue.h"

namespace Col = ferrovane::QueueColumn;

HTTP_Vrq_HTTPSocket::HTTP_Vrq_HTTPSocket(HTTP_Socket* caller)
{
    crlf = QStringLiteral("\r\n");
    gCaller = caller;
    PageReceived = false;
}

void HTTP_Vrq_HTTPSocket::Event_PageReceived(const QString&, qint64,
                                             const QList<ferrovane::platform::HttpHeader>& headers,
                                             const QByteArray& content)
{
    PageReceived = true;
    QByteArray headerText;
    for (qsizetype i = 0; i < headers.size(); ++i)
        headerText += (i ? crlf.toLatin1() : QByteArray()) + headers[i].name + ": " + headers[i].value;
    // The status is not put into this text, which starts with the first header line; the two line
    // breaks end the last header and add the blank line before the body.
    ferrovane::notNil(gCaller)->HTTP_ProcessData(headerText + crlf.toLatin1() + crlf.toLatin1() + content);
}

void HTTP_Vrq_HTTPSocket::Event_Error(qint64)
{
    if (PageReceived)
        return;
    HTTP_Socket& caller = *ferrovane::notNil(gCaller);
    auto& h = *ferrovane::notNil(caller.InterfaceHandler);
    h.Send_SetListRowPicture(caller.QueueIndex, ferrovane::pictures::IconAlert());
    h.Send_UpdateListRow(caller.QueueIndex, Col::TypeText, QStringLiteral("--"));
    h.Send_UpdateListRow(caller.QueueIndex, Col::StatusText,
                         u'[' + GenericStrings::kError() + u' ' + QString::number(int(error())) + u']');
    h.Send_IncrementErrorCount();
}
