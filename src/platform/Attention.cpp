#include "platform/Attention.h"

namespace ferrovane::platform {

namespace {
class SilentAttentionLayer : public AttentionLayer {
public:
    int install(NotificationRequest&) override { return 0; }
    void remove(NotificationRequest&) override {}
};
}

template <>
AttentionLayer& Seam<AttentionLayer>::defaultInstance()
{
    // Never destroyed: requests still pending when the program exits are withdrawn through it
    // after other statics have gone.
    static auto* layer = new SilentAttentionLayer;
    return *layer;
}

} // namespace ferrovane::platform
