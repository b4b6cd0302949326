#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <memory>
#include <optional>

#include "rotator/RotatorClock.h"
#include "rotator/RotatorRange.h"
#include "rotator/RotatorReply.h"

enum class RotatorState {
    Offline,     // no link; a reconnection is due unless disconnected
    Connecting,  // linking, then reading the range and the first position
    Ready,       // position polled once a second
    Moving,      // turning to the commanded azimuth, polled as when ready
};

// A client of Hamlib's rotator daemon, rotctld, over TCP. Once told where
// the daemon is, it keeps a link to it on its own: it reads the rotator's
// range, polls the position once a second, and after a lost link tries
// again 1 s later, then 2, 4, up to every 30 s. A link trouble is one
// warning, which clears itself once the rotator answers again.
//
// Only one command is on the link at a time, each given 10 s to be
// answered: an answer that takes longer is a warning, and the link is
// dropped only when the next 10 s pass without one either. Turns and stops
// are sent only when asked for, and never kept for later: asked while the
// link is down, they fail at once.
class RotatorClient : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollMs = 1000;
    static constexpr int kReplyTimeoutMs = 10000;
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLastRetryMs = 30000;

    explicit RotatorClient(RotatorClock& clock, QObject* parent = nullptr);
    ~RotatorClient() override;

    // Links to the daemon at `host`:`port` (leaving any other link).
    void connectTo(const QString& host, quint16 port);
    // Leaves the link and stops trying.
    void disconnectFrom();

    // Turns to the true bearing `bearingDeg`, at the azimuth of the
    // rotator's range nearest where it points now (AzimuthToSend), flat.
    void turnTo(double bearingDeg);
    // Stops the rotator where it is.
    void stop();

    RotatorState state() const { return state_; }
    // The link's trouble, or empty.
    QString warning() const { return warning_; }
    RotatorRange range() const { return range_; }
    // The last position read, once one is.
    std::optional<RotatorPosition> position() const { return position_; }
    // The azimuth sent with the last accepted turn, while moving.
    std::optional<double> commandedAzDeg() const { return commandedAzDeg_; }

signals:
    void stateChanged(RotatorState state);
    void positionChanged(double azDeg, double elDeg);
    // A new warning, or an empty one when the trouble is over.
    void warningChanged(const QString& warning);
    // A turn or stop that was not sent, or that the rotator refused.
    void commandFailed(const QString& message);
    // A turn or stop that the rotator took.
    void commandAccepted();

private:
    enum class Command { None, DumpState, Poll, Turn, Stop };

    void startConnecting();
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onReplyTimeout();
    void onPollDue();
    void takeReply(const RotatorReply& reply);
    void takeRange(const RotatorReply& reply);
    void takePosition(const RotatorReply& reply);
    void takeTurnReply(const RotatorReply& reply);
    void takeStopReply(const RotatorReply& reply);
    void send(Command command, const QByteArray& line);
    void sendNext();
    bool canCommand(const QString& what);
    void dropLink(const QString& why);
    void setState(RotatorState state);
    void setWarning(const QString& warning);
    QString peer() const;

    std::unique_ptr<RotatorTimer> pollTimer_;
    std::unique_ptr<RotatorTimer> replyTimer_;
    std::unique_ptr<RotatorTimer> retryTimer_;
    QTcpSocket socket_;
    RotatorReplyReader reader_;
    QString host_;
    quint16 port_ = 0;
    bool wanted_ = false;  // a link is asked for: retry when it is lost
    bool linked_ = false;  // the TCP link was made
    int retryMs_ = kFirstRetryMs;
    RotatorState state_ = RotatorState::Offline;
    QString warning_;
    RotatorRange range_;
    std::optional<RotatorPosition> position_;
    std::optional<double> commandedAzDeg_;
    struct Turn {
        double bearingDeg = 0.0;  // as asked for
        double azDeg = 0.0;       // as sent
    };
    Turn waitingTurn_;
    Turn sentTurn_;
    int unchangedPolls_ = 0;  // while moving: polls that saw no change
    Command inFlight_ = Command::None;
    bool overdue_ = false;  // the command on the link has had its 10 s
    bool pollDue_ = false;  // a poll waits for the command on the link
    Command waiting_ = Command::None;
    QByteArray waitingLine_;
};
