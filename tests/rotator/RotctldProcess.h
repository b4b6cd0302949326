#pragma once

#include <QProcess>
#include <QtGlobal>

// Hamlib's own rotator daemon, rotctld, driving its dummy rotator (model 1:
// range -180 to 450, about 6 degrees a second) on the loopback, started and
// killed by its process id.
class RotctldProcess {
public:
    explicit RotctldProcess(quint16 port) : m_port(port) {}
    ~RotctldProcess() { Kill(); }

    // Whether rotctld is installed (Debian's libhamlib-utils).
    static bool Installed();

    bool Start();
    void Kill();
    quint16 Port() const { return m_port; }

private:
    quint16 m_port;
    QProcess m_process;
};

// A loopback port nothing listens on just now; 0 when none is found.
quint16 FreeLoopbackPort();
