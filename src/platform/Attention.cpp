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
    static SilentAttentionLayer layer;
    return layer;
}

} // namespace ferrovane::platform
