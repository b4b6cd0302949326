/*
 * Implements the client's single-shot timers on QTimer, holding each callback until it fires, is
 * replaced or is stopped.
 */
#include "rotator/RotatorClock.h"

#include <QObject>
#include <QTimer>
#include <utility>

namespace {

class EventLoopTimer : public RotatorTimer {
public:
    EventLoopTimer() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::CoarseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The callback may start this timer again: take it out first.
            if (auto fire = std::exchange(onFire_, {})) fire();
        });
    }

    // Starting a running timer replaces both its callback and its deadline, so the earlier
    // callback does not run.
    void start(int delayMs, std::function<void()> onFire) override {
        onFire_ = std::move(onFire);
        timer_.start(delayMs);
    }

    void stop() override {
        timer_.stop();
        // Also frees whatever the callback had captured.
        onFire_ = {};
    }

    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onFire_;
};

}  // namespace

std::unique_ptr<RotatorTimer> EventLoopClock::makeTimer() {
    return std::make_unique<EventLoopTimer>();
}
