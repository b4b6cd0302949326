/*
 * Starts rotctld as a child process on a loopback port and kills it outright; a successful start
 * means the process runs, not that it listens yet.
 */
#include "RotctldProcess.h"

#include <signal.h>

#include <QStandardPaths>
#include <QTcpServer>

bool RotctldProcess::Installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("rotctld")).isEmpty();
}

bool RotctldProcess::Start() {
    m_process.start(QStringLiteral("rotctld"),
                    {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                     QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(m_port)});
    return m_process.waitForStarted(5000) && m_process.processId() > 0;
}

void RotctldProcess::Kill() {
    // With no process the id is 0, and kill() on 0 would signal the caller's own process group.
    if (m_process.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.waitForFinished(5000);
}

quint16 FreeLoopbackPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}
