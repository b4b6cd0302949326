#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "rotator/RotatorClock.h"

// A clock that moves only when a test steps it: every timer due within a
// step fires in turn, at its own time.
class SteppedClock : public RotatorClock {
public:
    std::unique_ptr<RotatorTimer> makeTimer() override;

    // Moves the time on by `ms`, firing the timers due on the way.
    void advance(std::int64_t ms);

    std::int64_t nowMs() const { return nowMs_; }

private:
    class Timer;
    friend class Timer;

    std::int64_t nowMs_ = 0;
    std::vector<Timer*> timers_;
};
