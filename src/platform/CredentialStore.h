// The user's credential store, holding the program's one password item (the proxy password).
#pragma once

#include <optional>

#include <QString>

#include "platform/Seam.h"

namespace ferrovane::platform {

class CredentialStore {
public:
    enum class Status {
        Ok,
        // Reading: the store holds no item of the program.
        NotFound,
        // No store can be reached in this session.
        Unavailable,
        // The store answered but refused.
        Failed,
        // The store did not answer in time; the call goes on by itself.
        NoAnswer,
    };

    virtual ~CredentialStore() = default;
    virtual Status read(QString& secret) = 0;
    virtual Status write(const QString& secret) = 0;
    // Removing an item that is not there is Ok.
    virtual Status remove() = 0;
};

inline CredentialStore& credentialStore()
{
    return Seam<CredentialStore>::get();
}

// The Secret Service over libsecret. It is reached only after the session bus has answered that
// a Secret Service runs or can be started there, so it never launches a bus of its own nor waits
// on one that is not there. The answer is asked once per object.
class SecretServiceStore : public CredentialStore {
public:
    Status read(QString& secret) override;
    Status write(const QString& secret) override;
    Status remove() override;
    bool available();

private:
    std::optional<bool> m_available;
};

// The store in memory, for tests; it can play a session without a store.
class MemoryCredentialStore : public CredentialStore {
public:
    Status read(QString& secret) override
    {
        if (!available)
            return Status::Unavailable;
        if (!item)
            return Status::NotFound;
        secret = *item;
        return Status::Ok;
    }
    Status write(const QString& secret) override
    {
        if (!available)
            return Status::Unavailable;
        ++writes;
        item = secret;
        return Status::Ok;
    }
    Status remove() override
    {
        if (!available)
            return Status::Unavailable;
        item.reset();
        return Status::Ok;
    }

    bool available = true;
    std::optional<QString> item;
    int writes = 0;
};

template <>
CredentialStore& Seam<CredentialStore>::defaultInstance();

} // namespace ferrovane::platform
