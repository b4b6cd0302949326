/*
 * Keeps one TCP link to a rotator daemon, driven by socket signals and three timers. A new link
 * asks for the range, then for a first position, and is ready once that arrives. Polls, turns and
 * stops share a single place on the link: takeReply matches each answer to the command in flight,
 * hands it to that command's handler, then lets sendNext fill the place again, a turn or stop
 * ahead of a poll. A failure of the link ends in dropLink, which empties those places and plans
 * the next try while a link is still wanted.
 */
#include "rotator/RotatorClient.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// An angle as messages give it: a tenth of a degree at most, no ".0".
QString AngleText(double deg) { return QString::number(std::round(deg * 10.0) / 10.0, 'g', 12); }

QString Degrees(double deg) { return AngleText(deg) + QStringLiteral("°"); }

// The raw number stays in the text beside the name: -1 gives "invalid parameter (RPRT -1)", while
// a code without a name, such as 5, gives the unknown form.
QString CodeText(int code) {
    const std::string_view name = ReplyCodeName(code);
    if (name.empty()) return QStringLiteral("an unknown reply code (RPRT %1)").arg(code);
    return QStringLiteral("%1 (RPRT %2)")
        .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())))
        .arg(code);
}

// Hamlib's "invalid parameter": what a rotator says of an azimuth it
// cannot reach.
constexpr int kRefusedCode = -1;

// How close a poll must come to the commanded azimuth for the turn to be
// over, and how many polls a second apart must see the rotator stand still
// for it to have stopped short (at an end stop, or from its own panel).
constexpr double kArrivedDeg = 1.0;
constexpr int kStillPolls = 3;

}  // namespace

RotatorClient::RotatorClient(RotatorClock& clock, QObject* parent)
    : QObject(parent),
      pollTimer_(clock.makeTimer()),
      replyTimer_(clock.makeTimer()),
      retryTimer_(clock.makeTimer()) {
    connect(&socket_, &QTcpSocket::connected, this, &RotatorClient::onConnected);
    connect(&socket_, &QTcpSocket::readyRead, this, &RotatorClient::onReadyRead);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &RotatorClient::onSocketError);
    // The end of a link may be told as an error, as a disconnect or as both. The first one drops
    // the link, and onSocketError ignores the other because the state is then Offline.
    connect(&socket_, &QTcpSocket::disconnected, this, &RotatorClient::onSocketError);
}

RotatorClient::~RotatorClient() {
    // No signal of the socket may reach a client half taken down.
    socket_.disconnect(this);
    socket_.abort();
}

void RotatorClient::connectTo(const QString& host, quint16 port) {
    // This also stops a retry still pending for the former host, so two attempts cannot overlap.
    disconnectFrom();
    host_ = host;
    port_ = port;
    wanted_ = true;
    retryMs_ = kFirstRetryMs;
    startConnecting();
}

void RotatorClient::disconnectFrom() {
    // Must come before dropLink, which plans a reconnection while this is set.
    wanted_ = false;
    retryTimer_->stop();
    dropLink({});
}

void RotatorClient::turnTo(double bearingDeg) {
    const QString what = QStringLiteral("turned to %1").arg(Degrees(bearingDeg));
    if (!canCommand(what)) return;
    const double currentAzDeg = position_ ? position_->azDeg : bearingDeg;
    const auto azDeg = AzimuthToSend(range_, bearingDeg, currentAzDeg);
    if (!azDeg) {
        emit commandFailed(
            QStringLiteral("the rotator cannot reach %1: its range is %2 to %3")
                .arg(Degrees(bearingDeg), AngleText(range_.minAzDeg), AngleText(range_.maxAzDeg)));
        return;
    }
    waitingTurn_ = Turn{bearingDeg, *azDeg};
    // There is one waiting place, and the newest request takes it: a stop asked for while a poll
    // is in flight replaces a turn that was still waiting.
    waiting_ = Command::Turn;
    // The leading + asks rotctld for its extended reply, which closes with an RPRT line; the
    // reader needs that line to know a reply is whole. An azimuth of -62.2 with a lowest elevation
    // of 0 goes out as "+P -62.20 0.00".
    waitingLine_ = QByteArrayLiteral("+P ") + QByteArray::number(*azDeg, 'f', 2) + ' ' +
                   QByteArray::number(ElevationToSend(range_), 'f', 2);
    sendNext();
}

void RotatorClient::stop() {
    if (!canCommand(QStringLiteral("stopped"))) return;
    waiting_ = Command::Stop;
    waitingLine_ = QByteArrayLiteral("+S");
    sendNext();
}

// Emits commandFailed itself when it returns false, so callers just return. An overdue answer
// refuses the command too, since nothing can be sent until that answer comes.
bool RotatorClient::canCommand(const QString& what) {
    QString why;
    if (state_ != RotatorState::Ready && state_ != RotatorState::Moving)
        why = warning_.isEmpty() ? QStringLiteral("the rotator is not linked") : warning_;
    else if (overdue_)
        why = QStringLiteral("the rotator at %1 is not answering").arg(peer());
    if (why.isEmpty()) return true;
    emit commandFailed(QStringLiteral("not %1: %2").arg(what, why));
    return false;
}

void RotatorClient::startConnecting() {
    // The state must leave Offline before the socket starts, because onSocketError ignores what it
    // hears while Offline.
    setState(RotatorState::Connecting);
    socket_.connectToHost(host_, port_);
    // A link that is never made is bounded as an answer is.
    replyTimer_->start(kReplyTimeoutMs, [this] {
        dropLink(QStringLiteral("cannot reach the rotator at %1: no link after %2 s")
                     .arg(peer())
                     .arg(kReplyTimeoutMs / 1000));
    });
}

void RotatorClient::onConnected() {
    linked_ = true;
    // Ends the limit on connecting; send starts the same timer again for the answer.
    replyTimer_->stop();
    send(Command::DumpState, QByteArrayLiteral("+\\dump_state"));
}

void RotatorClient::onReadyRead() {
    std::vector<RotatorReply> replies;
    const QByteArray bytes = socket_.readAll();
    // Replies completed ahead of a fault are still handed over, and are handled before the fault
    // drops the link.
    const auto fault = reader_.feed(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), replies);
    for (const RotatorReply& reply : replies) {
        // Taking a reply can drop the link, and the replies left in this batch then belong to a
        // link that is gone.
        if (state_ == RotatorState::Offline) return;
        takeReply(reply);
    }
    if (state_ == RotatorState::Offline) return;
    switch (fault) {
        case RotatorReplyReader::Fault::None:
            return;
        case RotatorReplyReader::Fault::LineTooLong:
            return dropLink(
                QStringLiteral("the rotator at %1 sent a line of over %2 bytes: link dropped")
                    .arg(peer())
                    .arg(RotatorReplyReader::kMaxLineBytes));
        case RotatorReplyReader::Fault::TooManyLines:
            return dropLink(
                QStringLiteral("the rotator at %1 sent a reply of over %2 lines: link dropped")
                    .arg(peer())
                    .arg(RotatorReplyReader::kMaxReplyLines));
        case RotatorReplyReader::Fault::BadCode:
            return dropLink(
                QStringLiteral(
                    "the rotator at %1 sent a reply code that is not a number: link dropped")
                    .arg(peer()));
    }
}

void RotatorClient::onSocketError() {
    if (state_ == RotatorState::Offline) return;
    if (!linked_) {
        return dropLink(QStringLiteral("cannot reach the rotator at %1: %2")
                            .arg(peer(), socket_.errorString()));
    }
    if (socket_.error() == QAbstractSocket::RemoteHostClosedError ||
        socket_.state() == QAbstractSocket::UnconnectedState) {
        // The reader is asked here, while the message is built, since dropLink clears it.
        return dropLink(
            QStringLiteral("the rotator at %1 closed the link%2")
                .arg(peer(), reader_.midReply() ? QStringLiteral(" mid-reply") : QString()));
    }
    dropLink(QStringLiteral("lost the rotator at %1: %2").arg(peer(), socket_.errorString()));
}

// Runs first 10 s after a command was sent, then once more at 20 s if no reply has come.
void RotatorClient::onReplyTimeout() {
    if (!overdue_) {
        // One slow answer is a warning; the link stays, and the answer is
        // still taken when it comes.
        overdue_ = true;
        setWarning(QStringLiteral("the rotator at %1 is not answering").arg(peer()));
        replyTimer_->start(kReplyTimeoutMs, [this] { onReplyTimeout(); });
        return;
    }
    dropLink(QStringLiteral("the rotator at %1 did not answer for %2 s: link dropped")
                 .arg(peer())
                 .arg(2 * kReplyTimeoutMs / 1000));
}

void RotatorClient::onPollDue() {
    // A flag, not a count: the ticks that pass while an answer is awaited leave one poll to send,
    // not a backlog.
    pollDue_ = true;
    sendNext();
    pollTimer_->start(kPollMs, [this] { onPollDue(); });
}

void RotatorClient::takeReply(const RotatorReply& reply) {
    // The place is freed before the handler runs, so that takeRange can send from within it. A
    // reply that finds None here answers no command, and replies could no longer be matched to
    // commands.
    const Command command = std::exchange(inFlight_, Command::None);
    replyTimer_->stop();
    if (std::exchange(overdue_, false)) setWarning({});
    switch (command) {
        case Command::None:
            return dropLink(
                QStringLiteral("the rotator at %1 sent a reply nobody asked for: link dropped")
                    .arg(peer()));
        case Command::DumpState:
            takeRange(reply);
            break;
        case Command::Poll:
            takePosition(reply);
            break;
        case Command::Turn:
            takeTurnReply(reply);
            break;
        case Command::Stop:
            takeStopReply(reply);
            break;
    }
    if (state_ != RotatorState::Offline) sendNext();
}

void RotatorClient::takeRange(const RotatorReply& reply) {
    const auto range = reply.code == 0 ? ParseDumpState(reply.lines) : std::nullopt;
    if (!range) {
        const QString why =
            reply.code == 0 ? QStringLiteral("no usable range") : CodeText(reply.code);
        return dropLink(QStringLiteral("the rotator at %1 gave %2 for its range: link dropped")
                            .arg(peer(), why));
    }
    range_ = *range;
    // Sent directly, as takeReply has just freed the place; the sendNext that follows there finds
    // it taken and does nothing. Polling starts only after the range is stored, so turnTo has it
    // by the time the state is Ready.
    send(Command::Poll, QByteArrayLiteral("+p"));
    pollTimer_->start(kPollMs, [this] { onPollDue(); });
}

void RotatorClient::takePosition(const RotatorReply& reply) {
    // A failed poll leaves the last position and the state as they were, and the next tick asks
    // again. On a new link the state therefore stays Connecting until a position can be read.
    if (reply.code != 0) {
        return setWarning(QStringLiteral("the rotator at %1 cannot tell its position: %2")
                              .arg(peer(), CodeText(reply.code)));
    }
    std::string badText;
    const auto position = ParsePosition(reply.lines, badText);
    if (!position) {
        return setWarning(
            QStringLiteral("the rotator at %1 sent a position that is not a number: %2")
                .arg(peer(), QString::fromStdString(badText).left(40)));
    }
    // Has to be worked out before position_ is overwritten below.
    const bool still =
        position_ && position_->azDeg == position->azDeg && position_->elDeg == position->elDeg;
    position_ = position;
    setWarning({});
    emit positionChanged(position->azDeg, position->elDeg);
    if (state_ == RotatorState::Connecting) {
        // The back-off is reset by the first position, not by the TCP connection: a daemon that
        // accepts links but gives no usable range is still retried at growing intervals.
        retryMs_ = kFirstRetryMs;
        return setState(RotatorState::Ready);
    }
    if (state_ != RotatorState::Moving) return;
    // With the elevation steady, azimuths of 41, 42, 42, 42 after a last reading of 40 count 0, 0,
    // 1, 2. Three equal polls are two comparisons, so the count of 2 ends the turn.
    unchangedPolls_ = still ? unchangedPolls_ + 1 : 0;
    const bool arrived =
        commandedAzDeg_ && std::fabs(position->azDeg - *commandedAzDeg_) < kArrivedDeg;
    if (arrived || unchangedPolls_ >= kStillPolls - 1) {
        commandedAzDeg_.reset();
        setState(RotatorState::Ready);
    }
}

void RotatorClient::takeTurnReply(const RotatorReply& reply) {
    if (reply.code == 0) {
        // Taken from sentTurn_, as waitingTurn_ may already hold a newer turn asked for while this
        // one was in flight.
        commandedAzDeg_ = sentTurn_.azDeg;
        unchangedPolls_ = 0;
        setState(RotatorState::Moving);
        emit commandAccepted();
        return;
    }
    commandedAzDeg_.reset();
    if (state_ == RotatorState::Moving) setState(RotatorState::Ready);
    if (reply.code == kRefusedCode) {
        emit commandFailed(QStringLiteral("rotator refused %1: its range is %2 to %3")
                               .arg(Degrees(sentTurn_.bearingDeg), AngleText(range_.minAzDeg),
                                    AngleText(range_.maxAzDeg)));
        return;
    }
    emit commandFailed(QStringLiteral("rotator did not turn to %1: %2")
                           .arg(Degrees(sentTurn_.bearingDeg), CodeText(reply.code)));
}

void RotatorClient::takeStopReply(const RotatorReply& reply) {
    // A failed stop leaves the state and the commanded azimuth alone, so a turn under way is still
    // followed.
    if (reply.code != 0) {
        emit commandFailed(QStringLiteral("rotator did not stop: %1").arg(CodeText(reply.code)));
        return;
    }
    commandedAzDeg_.reset();
    setState(RotatorState::Ready);
    emit commandAccepted();
}

// Takes the place without checking it, so callers must make sure that nothing is in flight; a
// second command would overwrite the first one's record and deadline.
void RotatorClient::send(Command command, const QByteArray& line) {
    inFlight_ = command;
    socket_.write(line + '\n');
    replyTimer_->start(kReplyTimeoutMs, [this] { onReplyTimeout(); });
}

void RotatorClient::sendNext() {
    if (inFlight_ != Command::None) return;
    if (waiting_ != Command::None) {
        sentTurn_ = waitingTurn_;
        send(std::exchange(waiting_, Command::None), std::exchange(waitingLine_, {}));
    } else if (std::exchange(pollDue_, false)) {
        send(Command::Poll, QByteArrayLiteral("+p"));
    }
}

// Resets what belongs to the link before it emits anything, so a listener finds no command waiting
// and no commanded azimuth. The range and the last position are kept. Called without a link it
// emits no state change.
void RotatorClient::dropLink(const QString& why) {
    pollTimer_->stop();
    replyTimer_->stop();
    const bool wasLinked = state_ != RotatorState::Offline;
    state_ = RotatorState::Offline;  // before the socket's own signals of the abort
    linked_ = false;
    socket_.abort();
    reader_.clear();
    // A waiting turn or stop is discarded here, so it cannot go out on a later link.
    inFlight_ = waiting_ = Command::None;
    waitingLine_.clear();
    overdue_ = false;
    pollDue_ = false;
    commandedAzDeg_.reset();
    if (wasLinked) emit stateChanged(state_);
    if (!wanted_) return setWarning({});
    setWarning(why);
    // Starts the timer with the present delay and stores the next: 1, 2, 4, 8 and 16 s, then 30 s
    // from there on, since 32 is capped.
    retryTimer_->start(std::exchange(retryMs_, std::min(2 * retryMs_, kLastRetryMs)),
                       [this] { startConnecting(); });
}

void RotatorClient::setState(RotatorState state) {
    if (state == state_) return;
    state_ = state;
    emit stateChanged(state_);
}

// Emits only on a change, so retries that fail with the same text warn once, and the clearing
// after each good poll is silent.
void RotatorClient::setWarning(const QString& warning) {
    if (warning == warning_) return;
    warning_ = warning;
    emit warningChanged(warning_);
}

QString RotatorClient::peer() const {
    // A colon in the host marks an IPv6 address, bracketed to keep its own colons apart from the
    // port's.
    const bool ipv6 = host_.contains(QLatin1Char(':'));
    return (ipv6 ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2")).arg(host_).arg(port_);
}
