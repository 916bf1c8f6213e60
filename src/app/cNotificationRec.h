// One installed request for the user's attention. The object owns the request record and its
// message for as long as the request is installed, and withdraws the request when it ends.
#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "platform/Attention.h"

class cNotificationRec {
public:
    // Builds the request and installs it; Valid tells whether the system accepted it. This
    // system keeps no small icons for requests, so the icon flag and id ask for nothing.
    cNotificationRec(const QString& message, bool mark, bool sound, bool icon, qint64 iconId);
    ~cNotificationRec();
    cNotificationRec(const cNotificationRec&) = delete;
    cNotificationRec& operator=(const cNotificationRec&) = delete;

    // The record the system refers to while the request is installed; it never moves.
    std::unique_ptr<ferrovane::platform::NotificationRequest> NMRec;
    // The message in UTF-8; absent when the message is empty.
    std::unique_ptr<QByteArray> Message;
    bool Valid = false;
};
