#include "app/cNotificationRec.h"

using ferrovane::platform::NotificationRequest;

cNotificationRec::cNotificationRec(const QString& message, bool mark, bool sound, bool /*icon*/,
                                   qint64 /*iconId*/)
{
    Valid = false;
    NMRec = std::make_unique<NotificationRequest>();
    NMRec->qType = NotificationRequest::kNotificationType;
    if (mark)
        NMRec->nmMark = 1;
    if (sound)
        NMRec->nmSound = NotificationRequest::kAlertSound;
    if (!message.isEmpty()) {
        Message = std::make_unique<QByteArray>(message.toUtf8());
        NMRec->nmStr = Message.get();
    }
    Valid = ferrovane::platform::attentionLayer().install(*NMRec) == 0;
}

cNotificationRec::~cNotificationRec()
{
    // Also for a request the system refused: it may hold on to the record all the same.
    if (NMRec)
        ferrovane::platform::attentionLayer().remove(*NMRec);
}
