#pragma once

#include <QDateTime>
#include <cstdint>

// Where the window reads the time: the system's clock, or one a test steps.
class UtcClock {
public:
    virtual ~UtcClock() = default;
    // POSIX seconds.
    virtual std::int64_t NowUtcSeconds() const = 0;
};

class SystemClock : public UtcClock {
public:
    std::int64_t NowUtcSeconds() const override { return QDateTime::currentSecsSinceEpoch(); }
};
