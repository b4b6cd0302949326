/*
 * Keeps a list of the living timers and, when stepped, fires those due from the earliest on,
 * setting the time to each one's due moment first. Timers enter and leave the list as they are
 * made and destroyed, so the clock must outlive them.
 */
#include "SteppedClock.h"

#include <algorithm>
#include <functional>
#include <utility>

class SteppedClock::Timer : public RotatorTimer {
public:
    explicit Timer(SteppedClock& clock) : clock_(clock) { clock_.timers_.push_back(this); }
    ~Timer() override { std::erase(clock_.timers_, this); }

    void start(int delayMs, std::function<void()> onFire) override {
        dueMs_ = clock_.nowMs_ + delayMs;
        onFire_ = std::move(onFire);
    }
    void stop() override { onFire_ = {}; }
    bool isActive() const override { return static_cast<bool>(onFire_); }

    std::int64_t dueMs() const { return dueMs_; }
    void fire() {
        // The callback is taken out before it runs, so it can start this same timer again.
        if (auto fire = std::exchange(onFire_, {})) fire();
    }

private:
    SteppedClock& clock_;
    std::int64_t dueMs_ = 0;
    std::function<void()> onFire_;
};

std::unique_ptr<RotatorTimer> SteppedClock::makeTimer() { return std::make_unique<Timer>(*this); }

void SteppedClock::advance(std::int64_t ms) {
    const std::int64_t endMs = nowMs_ + ms;
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : timers_) {
            // The search begins anew after each firing, since a callback may start, stop or
            // destroy timers.
            if (timer->isActive() && timer->dueMs() <= endMs &&
                (next == nullptr || timer->dueMs() < next->dueMs())) {
                next = timer;
            }
        }
        if (next == nullptr) break;
        nowMs_ = std::max(nowMs_, next->dueMs());
        next->fire();
    }
    nowMs_ = endMs;
}
