// The signals that ask a desktop program to end (SIGTERM at logout or shutdown, SIGINT and
// SIGHUP from a terminal), turned into a Qt signal on the event loop. The handler itself only
// writes one byte to a socket; the program then quits the usual way, and its windows save.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ferrovane::platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Installs the handlers; false when the socket pair or a handler cannot be set up.
    bool install();

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ferrovane::platform
