// The client against Hamlib's own rotator daemon, rotctld, driving its
// dummy rotator (model 1: range -180 to 450, about 6 degrees a second).
// Skipped (status 77) when rotctld is not installed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cmath>
#include <functional>
#include <vector>

#include "RotctldProcess.h"
#include "rotator/RotatorClient.h"

namespace {

constexpr int kSkipped = 77;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

TEST(RotctldIntegrationTest, TurnsStopsAndOutlivesTheDaemon) {
    const quint16 port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    RotctldProcess daemon(port);
    ASSERT_TRUE(daemon.Start());

    EventLoopClock clock;
    RotatorClient client(clock);
    std::vector<RotatorPosition> positions;
    QObject::connect(&client, &RotatorClient::positionChanged, [&](double azDeg, double elDeg) {
        positions.push_back({azDeg, elDeg});
    });
    client.connectTo(QStringLiteral("127.0.0.1"), port);
    // The daemon may take a moment to listen: the first retry comes after 1 s.
    ASSERT_TRUE(WaitFor([&] { return client.state() == RotatorState::Ready; }, 10000))
        << client.warning().toStdString();
    EXPECT_EQ(client.range().minAzDeg, -180.0);
    EXPECT_EQ(client.range().maxAzDeg, 450.0);

    // 340 from 0 is sent as -20: the short way, below north.
    client.turnTo(340);
    ASSERT_TRUE(WaitFor([&] { return client.state() == RotatorState::Moving; }, 5000));
    EXPECT_EQ(client.commandedAzDeg(), -20.0);
    ASSERT_TRUE(WaitFor([&] { return client.state() == RotatorState::Ready; }, 15000));
    EXPECT_NEAR(client.position()->azDeg, -20.0, 1.0);

    client.turnTo(160);
    ASSERT_TRUE(WaitFor([&] { return client.state() == RotatorState::Moving; }, 5000));
    QTest::qWait(2000);
    client.stop();
    ASSERT_TRUE(WaitFor([&] { return client.state() == RotatorState::Ready; }, 5000));
    positions.clear();
    ASSERT_TRUE(WaitFor([&] { return positions.size() >= 2; }, 5000));
    EXPECT_EQ(positions[0].azDeg, positions[1].azDeg);  // two polls a second apart
    EXPECT_GT(positions[0].azDeg, -15.0);
    EXPECT_LT(positions[0].azDeg, 150.0);

    daemon.Kill();
    ASSERT_TRUE(WaitFor([&] { return client.state() == RotatorState::Offline; }, 5000));
    EXPECT_FALSE(client.warning().isEmpty());

    ASSERT_TRUE(daemon.Start());
    ASSERT_TRUE(WaitFor([&] { return client.state() == RotatorState::Ready; }, 15000));
    EXPECT_TRUE(client.warning().isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!RotctldProcess::Installed()) {
        std::fputs("rotctld is not installed (libhamlib-utils): skipped\n", stderr);
        return kSkipped;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
