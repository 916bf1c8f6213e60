// Asking for the user's attention while the program is in the background: a mark on its
// windows and the alert sound, until the user brings the program to the front.
#pragma once

#include <deque>
#include <vector>

#include <QByteArray>

#include "platform/Seam.h"

namespace ferrovane::platform {

// One request as the program hands it over. The system keeps its address while it is
// installed, so its owner must not move or free it before removing it.
struct NotificationRequest {
    static constexpr qint16 kNotificationType = 8;
    static constexpr qint16 kAlertSound = -1;

    qint16 qType = 0;
    // 1: mark the program's windows.
    qint16 nmMark = 0;
    // kAlertSound: play the system's alert sound; 0: silent.
    qint16 nmSound = 0;
    // The request's message, or none.
    const QByteArray* nmStr = nullptr;
};

class AttentionLayer {
public:
    virtual ~AttentionLayer() = default;
    // Installs request: 0 when the system accepted it, otherwise an error code.
    virtual int install(NotificationRequest& request) = 0;
    // Withdraws request; also called for a request that install refused.
    virtual void remove(NotificationRequest& request) = 0;
};

inline AttentionLayer& attentionLayer()
{
    return Seam<AttentionLayer>::get();
}

// Records what is installed and removed; answers from a script (0 once it is used up).
class RecordingAttentionLayer : public AttentionLayer {
public:
    int install(NotificationRequest& request) override
    {
        installed.push_back(&request);
        copies.push_back(request);
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void remove(NotificationRequest& request) override { removed.push_back(&request); }

    std::deque<int> answers;
    std::vector<const NotificationRequest*> installed;
    // The request as it stood when it was installed.
    std::vector<NotificationRequest> copies;
    std::vector<const NotificationRequest*> removed;
};

// Without a window system there is nothing to mark: the default accepts every request and
// does nothing. The program installs the window layer at start-up.
template <>
AttentionLayer& Seam<AttentionLayer>::defaultInstance();

} // namespace ferrovane::platform
