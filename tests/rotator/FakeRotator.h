#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

// An in-process stand-in for rotctld on 127.0.0.1, answering each command
// line as `answer` says (nothing, when it returns an empty array), or as a
// test writes by hand.
class FakeRotator {
public:
    FakeRotator();

    bool listen(quint16 port = 0);
    void close();  // stops listening and drops the client
    quint16 port() const { return port_; }

    // The answer to one command line; the default plays a 0..360 rotator
    // at 0 degrees that takes every turn.
    std::function<QByteArray(const QByteArray& line)> answer;

    void send(const QByteArray& bytes);  // to the client, unasked
    void dropClient();
    void hangUp();  // closes the client's link once what was sent is written
    bool hasClient() const { return client_ != nullptr; }
    int connections() const { return connections_; }
    // Every line received, in order.
    const QList<QByteArray>& received() const { return received_; }

    static QByteArray Position(double azDeg, double elDeg);
    static const QByteArray kKeyedRange0To360;

private:
    void onNewConnection();
    void onReadyRead();

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray pending_;
    QList<QByteArray> received_;
    quint16 port_ = 0;
    int connections_ = 0;
};
