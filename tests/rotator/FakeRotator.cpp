/*
 * A TCP server on the local host that plays a rotator: received bytes are gathered in pending_,
 * split into lines, recorded in received_ and handed to answer, whose result is written back. It
 * serves one client at a time.
 */
#include "FakeRotator.h"

#include <QHostAddress>

const QByteArray FakeRotator::kKeyedRange0To360 =
    "1\n1\nmin_az=0.000000\nmax_az=360.000000\nmin_el=0.000000\nmax_el=90.000000\n"
    "south_zero=0\nrot_type=AzEl\ndone\nRPRT 0\n";

QByteArray FakeRotator::Position(double azDeg, double elDeg) {
    return "get_pos:\nAzimuth: " + QByteArray::number(azDeg, 'f', 2) +
           "\nElevation: " + QByteArray::number(elDeg, 'f', 2) + "\nRPRT 0\n";
}

FakeRotator::FakeRotator() {
    answer = [](const QByteArray& line) -> QByteArray {
        if (line == "+\\dump_state") return kKeyedRange0To360;
        if (line == "+p") return Position(0, 0);
        // "+P 120 30" is answered with "set_pos: 120 30" and a success code.
        if (line.startsWith("+P ")) return "set_pos: " + line.mid(3) + "\nRPRT 0\n";
        if (line == "+S") return "stop:\nRPRT 0\n";
        return "RPRT -4\n";
    };
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { onNewConnection(); });
}

bool FakeRotator::listen(quint16 port) {
    if (!server_.listen(QHostAddress::LocalHost, port)) return false;
    // Port 0 lets the system choose, so the real port is read back.
    port_ = server_.serverPort();
    return true;
}

void FakeRotator::close() {
    server_.close();
    dropClient();
}

void FakeRotator::send(const QByteArray& bytes) {
    if (client_) client_->write(bytes);
}

void FakeRotator::dropClient() {
    if (client_) {
        client_->abort();
        client_->deleteLater();
    }
    client_ = nullptr;
    pending_.clear();
}

void FakeRotator::hangUp() {
    // Unlike the abort in dropClient, this lets bytes already written go out first.
    if (client_) client_->disconnectFromHost();
}

void FakeRotator::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        // A newer connection replaces the current one and discards its unfinished line.
        dropClient();
        client_ = socket;
        QObject::connect(socket, &QTcpSocket::readyRead, [this] { onReadyRead(); });
    }
}

void FakeRotator::onReadyRead() {
    if (!client_) return;
    pending_ += client_->readAll();
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QByteArray line = pending_.left(end);
        // Removed before answer runs; an incomplete last line waits for more bytes.
        pending_.remove(0, end + 1);
        received_ << line;
        const QByteArray reply = answer(line);
        // An empty reply sends nothing; client_ is checked again because answer may have dropped
        // it.
        if (!reply.isEmpty() && client_) client_->write(reply);
    }
}
