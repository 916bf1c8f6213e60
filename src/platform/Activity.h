// Activities that keep the machine from idling into sleep while the user waits for a crawl.
// An activity lasts as long as its object: dropping the last reference ends it.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/Seam.h"

namespace ferrovane::platform {

class Activity {
public:
    virtual ~Activity() = default;
    // Whether the system holds the activity now; false where the system offers none.
    virtual bool isHeld() const = 0;
};

class ActivityService {
public:
    virtual ~ActivityService() = default;
    // Never null: without the system's service the activity is an empty one.
    virtual std::shared_ptr<Activity> begin(const QString& reason) = 0;
};

inline ActivityService& activities()
{
    return Seam<ActivityService>::get();
}

// The running process.
struct ProcessInfo {
    qint64 processId = 0;
    QString name;
    bool operator==(const ProcessInfo&) const = default;
};
ProcessInfo currentProcess();

// Records the reasons of every activity begun and counts those still alive, for tests.
class RecordingActivityService : public ActivityService {
public:
    std::shared_ptr<Activity> begin(const QString& reason) override;
    int alive() const { return *m_alive; }
    QStringList reasons;

private:
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

template <>
ActivityService& Seam<ActivityService>::defaultInstance();

} // namespace ferrovane::platform
