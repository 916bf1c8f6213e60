// The attention layer over Qt Widgets: the window system's urgency mark on every visible
// top-level window, and the alert sound.
#pragma once

#include "platform/Attention.h"

namespace ferrovane::platform {

class WindowAttentionLayer : public AttentionLayer {
public:
    int install(NotificationRequest& request) override;
    void remove(NotificationRequest& request) override;
};

} // namespace ferrovane::platform
