/*
 * Carries the grey line's switch and frozen time between the options and the window. The time
 * stays text and is parsed at each use, with the clock as the fallback.
 */
#include "settings/GreyLineChoice.h"

#include "settings/Options.h"
#include "text/InstantText.h"

namespace {

constexpr const char* kSection = "grayline";

}  // namespace

std::int64_t GreyLineChoice::SunUtcSeconds(std::int64_t clockUtcSeconds) const {
    std::string error;
    return ParseInstant(frozenTime, error).value_or(clockUtcSeconds);
}

GreyLineChoice ReadGreyLineChoice(Options& options) {
    GreyLineChoice choice;
    choice.shown = options.Flag(kSection, "shown", false);
    std::string time = options.Text(kSection, "time", "");
    std::string error;
    // An empty time is the normal choice of the clock, so it skips the parse and gives no warning.
    if (!time.empty() && !ParseInstant(time, error)) {
        options.WarnOfValue(kSection, "time", time, "an ISO 8601 time such as 2026-12-21T12:00Z",
                            "the clock");
        // Cleared, so writing this choice back stores an empty time.
        time.clear();
    }
    choice.frozenTime = time;
    return choice;
}

void WriteGreyLineChoice(const GreyLineChoice& choice, Options& options) {
    options.Set(kSection, "shown", choice.shown ? "true" : "false");
    options.Set(kSection, "time", choice.frozenTime);
}
