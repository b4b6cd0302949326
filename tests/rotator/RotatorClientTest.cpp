/*
 * Drives a RotatorClient over a real loopback socket against a scripted fake rotator, covering
 * range reading, polling, turns, timeouts, malformed replies and reconnection. A test sets what
 * the fake answers, links the client, steps the clock so that timers fire, then waits in real time
 * for the bytes or state that follow. The fixture records warnings, failures and acceptances as
 * they are signalled, so tests check both what was said and how often. A cleared warning is
 * recorded too, as an empty string.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <functional>
#include <vector>

#include "FakeRotator.h"
#include "SteppedClock.h"
#include "rotator/RotatorClient.h"

namespace {

// Real time is spent only waiting for bytes on the loopback link; every
// timer of the client runs on the stepped clock.
bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

class RotatorClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rotator.listen());
        QObject::connect(&client, &RotatorClient::warningChanged,
                         [this](const QString& warning) { warnings << warning; });
        QObject::connect(&client, &RotatorClient::commandFailed,
                         [this](const QString& message) { failures << message; });
        QObject::connect(&client, &RotatorClient::commandAccepted, [this] { ++accepted; });
    }

    void link() {
        client.connectTo(QStringLiteral("127.0.0.1"), rotator.port());
        ASSERT_TRUE(WaitFor([this] { return client.state() == RotatorState::Ready; }));
    }

    // Timers fire inside advance(); the event pass after it handles socket work already pending
    // but does not wait for bytes still on their way.
    void step(int ms) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }

    // Steps a second and waits for the poll it sends.
    void stepToPoll() {
        // The count is taken before the step, so a poll received during the step's own event pass
        // still counts. The wait ends when the fake has the poll, not when the client has read the
        // answer, so callers wait again for what the answer changes.
        const qsizetype before = rotator.received().size();
        step(RotatorClient::kPollMs);
        ASSERT_TRUE(WaitFor([&] { return rotator.received().size() > before; }));
        ASSERT_EQ(rotator.received().back(), "+p");
    }

    bool waitOffline() {
        return WaitFor([this] { return client.state() == RotatorState::Offline; });
    }

    SteppedClock clock;
    FakeRotator rotator;
    RotatorClient client{clock};
    QStringList warnings;
    QStringList failures;
    int accepted = 0;
};

TEST_F(RotatorClientTest, ReadsTheRangeInEitherFormThenPollsOnceASecond) {
    const QByteArray bareProtocol0 = "0\n1\n-180.000000\n450.000000\n0.000000\n90.000000\nRPRT 0\n";
    for (const QByteArray& dumpState : {FakeRotator::kKeyedRange0To360, bareProtocol0}) {
        auto plain = rotator.answer;
        rotator.answer = [&](const QByteArray& line) {
            return line == "+\\dump_state" ? dumpState : plain(line);
        };
        link();
        EXPECT_EQ(client.range().maxAzDeg, dumpState == bareProtocol0 ? 450.0 : 360.0);
        // The lambda above refers to this pass's dumpState and plain, so it is replaced before
        // they go out of scope.
        rotator.answer = plain;
        client.disconnectFrom();
    }
    link();
    EXPECT_EQ(rotator.received().mid(rotator.received().size() - 2),
              (QList<QByteArray>{"+\\dump_state", "+p"}));
    // Time stops one millisecond short of the next poll, and the real wait gives bytes time to
    // cross before the count is taken. The two steps after it must add exactly two polls.
    step(RotatorClient::kPollMs - 1);
    QTest::qWait(50);
    EXPECT_EQ(rotator.received().back(), "+p");
    const qsizetype polls = rotator.received().size();
    stepToPoll();
    stepToPoll();
    EXPECT_EQ(rotator.received().size(), polls + 2);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(RotatorClientTest, TurnsTheShortWayWithinTheRangeAndSaysWhatIsRefused) {
    // The old answer is copied into plain as the lambda is made; calling rotator.answer from
    // inside would call this same lambda without end.
    rotator.answer = [plain = rotator.answer](const QByteArray& line) -> QByteArray {
        if (line == "+\\dump_state")
            return "min_az=-180\nmax_az=450\nmin_el=0\nmax_el=90\nRPRT 0\n";
        if (line == "+P -10.00 0.00") return "set_pos: -10 0\nRPRT -1\n";
        if (line == "+P 10.00 0.00") return "RPRT 57\n";
        return plain(line);
    };
    link();
    // From 0, this bearing can be reached at 297.8 or at 297.8 - 360 = -62.2; both lie in
    // -180..450, and the second is nearer.
    client.turnTo(297.8);
    ASSERT_TRUE(WaitFor([this] { return accepted == 1; }));
    EXPECT_EQ(rotator.received().back(), "+P -62.20 0.00");
    EXPECT_EQ(client.state(), RotatorState::Moving);

    // 350 goes out as -10, which the fake refuses, yet the message names the bearing that was
    // asked for. Code -1 is told as a range refusal, while 57 has no known name and is quoted as
    // it came.
    client.turnTo(350);
    ASSERT_TRUE(WaitFor([this] { return failures.size() == 1; }));
    EXPECT_EQ(rotator.received().back(), "+P -10.00 0.00");
    EXPECT_EQ(failures[0], "rotator refused 350°: its range is -180 to 450");
    client.turnTo(10);
    ASSERT_TRUE(WaitFor([this] { return failures.size() == 2; }));
    EXPECT_EQ(failures[1], "rotator did not turn to 10°: an unknown reply code (RPRT 57)");
    EXPECT_EQ(client.state(), RotatorState::Ready);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(RotatorClientTest, MovingEndsOnArrivalOrWhenTheRotatorStandsStill) {
    double azDeg = 0;
    rotator.answer = [&, plain = rotator.answer](const QByteArray& line) {
        return line == "+p" ? FakeRotator::Position(azDeg, 0) : plain(line);
    };
    link();
    client.turnTo(90);
    ASSERT_TRUE(WaitFor([this] { return client.state() == RotatorState::Moving; }));
    azDeg = 45;
    stepToPoll();
    EXPECT_EQ(client.state(), RotatorState::Moving);
    // Half a degree short of 90 counts as arrived, so no exact match is needed.
    azDeg = 89.5;
    stepToPoll();
    ASSERT_TRUE(WaitFor([this] { return client.state() == RotatorState::Ready; }));

    client.turnTo(180);
    ASSERT_TRUE(WaitFor([this] { return client.state() == RotatorState::Moving; }));
    azDeg = 120;  // stopped from the rotator's own panel
    // The first poll sees 89.5 change to 120; the next two see no change, 60 short of the target,
    // and that ends Moving.
    for (int i = 0; i < 3; ++i) stepToPoll();
    ASSERT_TRUE(WaitFor([this] { return client.state() == RotatorState::Ready; }));

    client.stop();
    ASSERT_TRUE(WaitFor([this] { return accepted == 3; }));
    EXPECT_EQ(rotator.received().back(), "+S");
}

TEST_F(RotatorClientTest, SendsNothingWhileOffline) {
    client.turnTo(10);
    client.stop();
    EXPECT_EQ(failures, (QStringList{"not turned to 10°: the rotator is not linked",
                                     "not stopped: the rotator is not linked"}));
    // The fake takes the connection but leaves the range query unanswered, so the client knows no
    // range to turn in and the turn must not reach the wire.
    rotator.answer = [](const QByteArray&) { return QByteArray(); };
    client.connectTo(QStringLiteral("127.0.0.1"), rotator.port());
    ASSERT_TRUE(WaitFor([this] { return !rotator.received().isEmpty(); }));
    client.turnTo(10);
    QTest::qWait(100);
    EXPECT_EQ(rotator.received(), QList<QByteArray>{"+\\dump_state"});
}

TEST_F(RotatorClientTest, OneSlowAnswerWarnsAndKeepsTheLinkTwoDropIt) {
    link();
    rotator.answer = [](const QByteArray&) { return QByteArray(); };
    stepToPoll();
    // One unanswered interval only warns. The drop message further down puts two of them at 20 s,
    // so one is ten seconds.
    step(RotatorClient::kReplyTimeoutMs);
    const QString notAnswering =
        QStringLiteral("the rotator at 127.0.0.1:%1 is not answering").arg(rotator.port());
    EXPECT_EQ(warnings, QStringList{notAnswering});
    EXPECT_EQ(client.state(), RotatorState::Ready);
    client.turnTo(10);
    EXPECT_EQ(failures, QStringList{"not turned to 10°: " + notAnswering});

    rotator.send(FakeRotator::Position(5, 0));
    // A late reply still counts: it sets the position and clears the warning, after which turns
    // are no longer held back by it.
    ASSERT_TRUE(WaitFor([this] { return client.warning().isEmpty(); }));
    EXPECT_EQ(client.position()->azDeg, 5.0);
    EXPECT_EQ(warnings, (QStringList{notAnswering, QString()}));

    // The late answer let the poll that was due go at once: it is the one
    // left unanswered, and the link is tried again after the drop.
    step(2 * RotatorClient::kReplyTimeoutMs);
    EXPECT_NE(client.state(), RotatorState::Ready);
    EXPECT_EQ(client.warning(),
              QStringLiteral("the rotator at 127.0.0.1:%1 did not answer for 20 s: link dropped")
                  .arg(rotator.port()));
    for (const QByteArray& line : rotator.received()) EXPECT_FALSE(line.startsWith("+P"));
}

TEST_F(RotatorClientTest, APortThatAcceptsAndNeverAnswersIsDropped) {
    rotator.answer = [](const QByteArray&) { return QByteArray(); };
    client.connectTo(QStringLiteral("127.0.0.1"), rotator.port());
    ASSERT_TRUE(WaitFor([this] { return !rotator.received().isEmpty(); }));
    // Silence to the range query goes through the same two stages as silence to a poll: a warning
    // after one interval, still Connecting, then a drop after the second.
    step(RotatorClient::kReplyTimeoutMs);
    EXPECT_EQ(client.state(), RotatorState::Connecting);
    step(RotatorClient::kReplyTimeoutMs);
    EXPECT_EQ(client.state(), RotatorState::Offline);
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_TRUE(client.warning().endsWith("did not answer for 20 s: link dropped"));
}

TEST_F(RotatorClientTest, APeerThatMisbehavesLosesTheLinkWithOneMessage) {
    struct Case {
        const char* what;
        std::function<QByteArray(FakeRotator&, const QByteArray&)> answer;
        const char* warningEnd;
    };
    const Case cases[] = {
        {"a line without end",
         [](FakeRotator&, const QByteArray& line) {
             return line == "+p" ? QByteArray(600, 'x') : QByteArray();
         },
         "sent a line of over 512 bytes: link dropped"},
        {"closes mid-reply",
         [](FakeRotator& fake, const QByteArray& line) {
             if (line == "+p") {
                 fake.send("get_pos:\nAzimuth: 1");
                 fake.hangUp();
             }
             return QByteArray();
         },
         "closed the link mid-reply"},
        {"closes at once",
         [](FakeRotator& fake, const QByteArray& line) {
             if (line == "+p") fake.hangUp();
             return QByteArray();
         },
         "closed the link"},
        {"a reply code that is no number",
         [](FakeRotator&, const QByteArray& line) {
             return line == "+p" ? QByteArray("RPRT zero\n") : QByteArray();
         },
         "sent a reply code that is not a number: link dropped"},
        {"a reply nobody asked for",
         [](FakeRotator& fake, const QByteArray& line) {
             // One poll gets two replies: the first to be read answers it, and the second has no
             // query left to match.
             if (line == "+p") fake.send(FakeRotator::Position(0, 0));
             return line == "+p" ? FakeRotator::Position(0, 0) : QByteArray();
         },
         "sent a reply nobody asked for: link dropped"},
    };
    for (const Case& c : cases) {
        // The list is emptied before linking, so the single warning counted below has to come from
        // the drop. The fake answers normally while linking and turns to the case's script only
        // for the next poll.
        warnings.clear();
        link();
        rotator.answer = [&](const QByteArray& line) { return c.answer(rotator, line); };
        stepToPoll();
        ASSERT_TRUE(waitOffline()) << c.what;
        EXPECT_EQ(warnings.size(), 1) << c.what;
        EXPECT_TRUE(client.warning().endsWith(QLatin1String(c.warningEnd)))
            << c.what << ": " << client.warning().toStdString();
        rotator.answer = FakeRotator().answer;
        client.disconnectFrom();
    }
}

TEST_F(RotatorClientTest, APeerAnsweringOneByteASecondIsDroppedWithoutAHang) {
    link();
    rotator.answer = [](const QByteArray&) { return QByteArray(); };
    stepToPoll();
    const QByteArray reply = FakeRotator::Position(123.45, 0);
    // Each byte comes well within the reply timeout, but the wait is counted from the poll and
    // partial data does not extend it. The drop therefore falls at 1000 + 2 * 10000 = 21000 ms on
    // a clock that started at 0.
    for (qsizetype i = 0; i < reply.size() && client.state() == RotatorState::Ready; ++i) {
        rotator.send(reply.mid(i, 1));
        step(1000);
    }
    EXPECT_EQ(clock.nowMs(), RotatorClient::kPollMs + 2 * RotatorClient::kReplyTimeoutMs);
    EXPECT_NE(client.state(), RotatorState::Ready);
    EXPECT_TRUE(client.warning().endsWith("did not answer for 20 s: link dropped"));
    EXPECT_EQ(client.position()->azDeg, 0.0);
}

TEST_F(RotatorClientTest, ANumberThatIsNoAngleIsAWarningUntilAGoodOneComes) {
    QByteArray position = "get_pos:\nAzimuth: nan\nElevation: 0\nRPRT 0\n";
    link();
    rotator.answer = [&, plain = rotator.answer](const QByteArray& line) {
        return line == "+p" ? position : plain(line);
    };
    stepToPoll();
    ASSERT_TRUE(WaitFor([this] { return !warnings.isEmpty(); }));
    EXPECT_EQ(
        warnings[0],
        QStringLiteral("the rotator at 127.0.0.1:%1 sent a position that is not a number: nan")
            .arg(rotator.port()));
    stepToPoll();  // the same trouble again says nothing new
    EXPECT_EQ(client.state(), RotatorState::Ready);
    position = FakeRotator::Position(7, 0);
    stepToPoll();
    ASSERT_TRUE(WaitFor([this] { return client.warning().isEmpty(); }));
    // One entry is for the bad number and one, empty, for its clearing; the repeated nan added
    // none.
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(client.position()->azDeg, 7.0);
}

TEST_F(RotatorClientTest, ReconnectsBackingOffFromOneSecondToThirty) {
    link();
    const quint16 port = rotator.port();
    rotator.close();
    ASSERT_TRUE(waitOffline());
    std::vector<std::int64_t> attemptsMs;
    QObject::connect(&client, &RotatorClient::stateChanged, [&](RotatorState state) {
        if (state == RotatorState::Connecting) attemptsMs.push_back(clock.nowMs());
    });
    // Delays double from 1 to 16 s and then stay at 30: adding 1, 2, 4, 8, 16 and 30 gives
    // attempts at 1, 3, 7, 15, 31 and 61 s. Waiting for Offline after every second lets a refusal
    // land before time moves on, so the next delay starts from the attempt itself.
    for (int second = 0; second < 62; ++second) {
        step(1000);
        ASSERT_TRUE(waitOffline()) << second;  // each attempt is refused at once
    }
    EXPECT_EQ(attemptsMs, (std::vector<std::int64_t>{1000, 3000, 7000, 15000, 31000, 61000}));
    EXPECT_EQ(warnings.size(), 2) << warnings.join('|').toStdString();  // closed, then refused

    ASSERT_TRUE(rotator.listen(port));
    // The next attempt is due at 61 + 30 = 91 s. The clock stands at 62 s, so this step to 92 s
    // takes in just that one.
    step(30000);
    ASSERT_TRUE(WaitFor([this] { return client.state() == RotatorState::Ready; }));
    EXPECT_TRUE(client.warning().isEmpty());
    EXPECT_EQ(warnings.size(), 3);

    attemptsMs.clear();
    rotator.dropClient();
    ASSERT_TRUE(waitOffline());
    step(1000);  // back to the first delay once the rotator answered
    EXPECT_EQ(attemptsMs, (std::vector<std::int64_t>{clock.nowMs()}));
}

TEST_F(RotatorClientTest, AnAddressThatDoesNotResolveIsOneWarning) {
    client.connectTo(QStringLiteral("no-such-rotator.invalid"), 4533);
    // Names under .invalid never resolve, but a resolver may stay silent past the five real
    // seconds; the client's own timeout then has to end the attempt with the same single warning.
    if (!WaitFor([this] { return client.state() == RotatorState::Offline; }))
        step(RotatorClient::kReplyTimeoutMs);  // a resolver that never answers
    EXPECT_EQ(client.state(), RotatorState::Offline);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(
        client.warning().startsWith("cannot reach the rotator at no-such-rotator.invalid:4533"));
}

}  // namespace
