#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Options;

// Whether the window draws the grey line, and at which instant: a frozen
// one (a teacher showing the solstice) or, without one, the clock's. Kept
// in world.ini as [grayline] shown=true|false and time=<ISO 8601> (empty
// for the clock).
struct GreyLineChoice {
    bool shown = false;
    // As the user typed it, so that it is kept as written; empty: the clock.
    std::string frozenTime;

    // The instant to draw at `clockUtcSeconds`.
    std::int64_t SunUtcSeconds(std::int64_t clockUtcSeconds) const;
};

// The choice kept in `options`; a time that does not read as an instant
// gives the clock and one warning.
GreyLineChoice ReadGreyLineChoice(Options& options);
void WriteGreyLineChoice(const GreyLineChoice& choice, Options& options);
