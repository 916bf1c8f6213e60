// Requests for the user's attention: pending until the program is activated, refused ones
// dropped at once, and the record built from the flags.
#include <gtest/gtest.h>

#include "app/moNotifierModule.h"

namespace {

using ferrovane::platform::NotificationRequest;
using ferrovane::platform::RecordingAttentionLayer;

class Notifier : public ::testing::Test {
protected:
    ~Notifier() override { moNotifierModule::KillNotifiers(); }

    RecordingAttentionLayer layer;
    ferrovane::platform::ScopedSeam<ferrovane::platform::AttentionLayer> seam{layer};
};

TEST_F(Notifier, RequestsStayPendingUntilActivationWithdrawsThemAll)
{
    // As a crawl end in the background asks: no message, mark, sound and icon.
    moNotifierModule::NewNotifier(QString(), true, true, true, 128);
    moNotifierModule::NewNotifier(QString(), true, true, true, 128);
    ASSERT_EQ(moNotifierModule::Notifier.size(), 2u);
    ASSERT_EQ(layer.installed.size(), 2u);
    EXPECT_TRUE(layer.removed.empty());
    // The system holds the very records the pending objects own.
    EXPECT_EQ(layer.installed[0], moNotifierModule::Notifier[0]->NMRec.get());
    EXPECT_EQ(layer.installed[1], moNotifierModule::Notifier[1]->NMRec.get());

    moNotifierModule::KillNotifiers();
    EXPECT_TRUE(moNotifierModule::Notifier.empty());
    EXPECT_EQ(layer.removed, layer.installed);

    // Activating again with nothing pending changes nothing.
    moNotifierModule::KillNotifiers();
    EXPECT_TRUE(moNotifierModule::Notifier.empty());
    EXPECT_EQ(layer.removed.size(), 2u);
}

TEST_F(Notifier, RefusedRequestIsWithdrawnAtOnceAndNeverPending)
{
    moNotifierModule::NewNotifier(QString(), true, true, true, 128);
    layer.answers = {-50};
    moNotifierModule::NewNotifier(QString(), true, true, true, 128);

    ASSERT_EQ(layer.installed.size(), 2u);
    EXPECT_EQ(moNotifierModule::Notifier.size(), 1u);
    EXPECT_EQ(moNotifierModule::Notifier[0]->NMRec.get(), layer.installed[0]);
    EXPECT_EQ(layer.removed, (std::vector<const NotificationRequest*>{layer.installed[1]}));
}

TEST_F(Notifier, FlagsAndMessageChooseTheRecordFields)
{
    struct Case {
        const char* message;
        bool mark;
        bool sound;
        qint16 nmMark;
        qint16 nmSound;
    };
    const Case cases[] = {
        {"", true, true, 1, NotificationRequest::kAlertSound},
        {"", false, false, 0, 0},
        {"Crawl finished", true, false, 1, 0},
        {"Fertig – 3 Adressen", false, true, 0, NotificationRequest::kAlertSound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QString message = QString::fromUtf8(c.message);
        const cNotificationRec rec(message, c.mark, c.sound, true, 128);
        EXPECT_TRUE(rec.Valid);
        const NotificationRequest& seen = layer.copies.back();
        EXPECT_EQ(seen.qType, NotificationRequest::kNotificationType);
        EXPECT_EQ(seen.nmMark, c.nmMark);
        EXPECT_EQ(seen.nmSound, c.nmSound);
        if (message.isEmpty()) {
            EXPECT_EQ(rec.Message, nullptr);
            EXPECT_EQ(seen.nmStr, nullptr);
        } else {
            ASSERT_NE(rec.Message, nullptr);
            EXPECT_EQ(seen.nmStr, rec.Message.get());
            EXPECT_EQ(QString::fromUtf8(*rec.Message), message);
        }
    }
    // Each record was withdrawn when its object ended.
    EXPECT_EQ(layer.removed, layer.installed);
}

} // namespace
