// A fresh application object over a temporary home: every folder under one root, a fixed clock,
// a scripted alert presenter, a recording system log, a credential store in memory (so no
// test reaches the user's own store) and a scripted runner for the review window (so no test
// waits in its modal loop).
#pragma once

#include <memory>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/Main.h"
#include "platform/AlertPresenter.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/Folders.h"
#include "platform/SystemLog.h"
#include "review/ModalRunner.h"

namespace ferrovane::testing {

class AppFixture : public ::testing::Test {
protected:
    AppFixture()
        : folders(root.path())
        , clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)))
        , foldersSeam(folders)
        , clockSeam(clock)
        , alertSeam(alerts)
        , syslogSeam(syslog)
        , credentialSeam(credentials)
        , reviewRunnerSeam(reviewRunner)
        , app(std::make_unique<Main>())
    {
    }

    // Reads a whole file as UTF-8; empty when it does not exist.
    static QString readText(const QString& path);
    // Creates the crawl-log and error-log folders under root and points the application at them.
    void useLogFoldersUnderRoot();

    QTemporaryDir root;
    platform::RootedFolders folders;
    platform::FixedClock clock;
    platform::ScriptedAlertPresenter alerts;
    platform::RecordingSystemLog syslog;
    platform::MemoryCredentialStore credentials;
    review::ScriptedModalRunner reviewRunner;
    platform::ScopedSeam<platform::Folders> foldersSeam;
    platform::ScopedSeam<platform::Clock> clockSeam;
    platform::ScopedSeam<platform::AlertPresenter> alertSeam;
    platform::ScopedSeam<platform::SystemLog> syslogSeam;
    platform::ScopedSeam<platform::CredentialStore> credentialSeam;
    platform::ScopedSeam<review::ModalRunner> reviewRunnerSeam;
    std::unique_ptr<Main> app;
};

} // namespace ferrovane::testing
