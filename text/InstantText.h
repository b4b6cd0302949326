#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTC instants as the program reads and writes them. An instant is POSIX
// seconds: since 1970-01-01T00:00:00Z, leap seconds not counted.

// The years an instant may be written in: the Sun's equations hold far
// beyond them, the program's tests do not.
constexpr int kFirstInstantYear = 1900;
constexpr int kLastInstantYear = 2100;

// An ISO 8601 date and time with its zone, in one of the forms
//
//   2026-12-21T12:00Z   2026-12-21T12:00:30Z   2026-12-21T12:00:30+01:00
//
// read as one instant: a zone is Z or +HH:MM / -HH:MM up to 18:00, and the
// date and time are those written there (2026-12-21T13:00+01:00 is 12:00
// UTC). The year is 1900 to 2100 as written. Refused, with one line in
// `error`: no zone (a local time is not guessed), a leap second (:60, which
// POSIX time cannot hold), fractional seconds, a day the month lacks, or
// anything else.
std::optional<std::int64_t> ParseInstant(std::string_view text, std::string& error);

// "2026-12-21T12:00Z": the instant rounded to the nearest minute (an
// instant of the supported years: its minutes fit a double exactly).
std::string InstantMinuteText(double utcSeconds);

// "2026-12-21 12:00 UTC", or "2026-12-21 12:00:30 UTC" when its seconds
// are not 0: for a map's caption.
std::string InstantCaptionText(std::int64_t utcSeconds);

// "2026-12-21": the UTC day of the instant.
std::string InstantDateText(std::int64_t utcSeconds);
