#pragma once

#include <functional>
#include <memory>

// The rotator client's sense of time: single-shot timers for its poll, its
// reply timeout and its reconnection. The program runs them on Qt's event
// loop; tests step them by hand, so that a 30 s back-off takes no 30 s.

class RotatorTimer {
public:
    virtual ~RotatorTimer() = default;
    // (Re)starts the timer: `onFire` runs once, `delayMs` from now.
    virtual void start(int delayMs, std::function<void()> onFire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class RotatorClock {
public:
    virtual ~RotatorClock() = default;
    virtual std::unique_ptr<RotatorTimer> makeTimer() = 0;
};

// The clock of the running program, over QTimer.
class EventLoopClock : public RotatorClock {
public:
    std::unique_ptr<RotatorTimer> makeTimer() override;
};
