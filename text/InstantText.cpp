/*
 * Converts between written dates and POSIX seconds by integer calendar arithmetic, without the C
 * library's time functions or the process time zone. Reading moves one index through the text,
 * each helper advancing it as characters match, then checks the fields' ranges before the calendar
 * functions use them, and subtracts the zone last. Writing goes the other way: CivilFromSeconds
 * splits the seconds into UTC fields, and the text functions differ in how they round and print
 * them.
 */
#include "text/InstantText.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kMaxZoneMinutes = 18 * 60;
// Longer than any instant the reader takes: a text beyond it is refused
// before it is looked at.
constexpr std::size_t kLongestInstant = 25;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // The year is counted from March, so that the leap day comes last and the month lengths before
    // it follow one formula; January and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 the year is 1969, which is year 369 of era 4, and the day is 306 of that
    // year: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilTime {
    std::int64_t year;
    int month, day, hour, minute, second;
};

CivilTime CivilFromSeconds(std::int64_t utcSeconds) {
    std::int64_t days = utcSeconds / kSecondsPerDay;
    std::int64_t rest = utcSeconds % kSecondsPerDay;
    // Division rounds towards zero, so an instant before 1970 needs a day borrowed: -1 gives day
    // -1 and 86399 seconds, which is 1969-12-31 23:59:59.
    if (rest < 0) rest += kSecondsPerDay, --days;
    // H. Hinnant's civil_from_days.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // The corrections take out the leap days before dividing. On the era's last day, 146096, they
    // leave 145999 and so year 399, where a plain division by 365 would give 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    CivilTime civil;
    civil.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    civil.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // Month indexes 10 and 11 are January and February, which fall in the civil year after the one
    // counted from March.
    civil.year = yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0);
    civil.hour = static_cast<int>(rest / 3600);
    civil.minute = static_cast<int>(rest / 60 % 60);
    civil.second = static_cast<int>(rest % 60);
    return civil;
}

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads `width` digits at `at`, moving past them.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t width, int& value) {
    if (at + width > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    at += width;
    return true;
}

bool ReadChar(std::string_view text, std::size_t& at, char wanted) {
    if (at >= text.size() || text[at] != wanted) return false;
    ++at;
    return true;
}

// The zone's offset east of UTC in minutes, from `at` to the end.
std::optional<int> ReadZone(std::string_view text, std::size_t at, std::string& error) {
    if (at == text.size()) {
        error = "no zone: end with Z or +HH:MM";
        return std::nullopt;
    }
    if (text.substr(at) == "Z") return 0;
    const char sign = text[at++];
    int hours = 0;
    int minutes = 0;
    if ((sign != '+' && sign != '-') || !ReadDigits(text, at, 2, hours) ||
        !ReadChar(text, at, ':') || !ReadDigits(text, at, 2, minutes) || at != text.size() ||
        minutes > 59) {
        error = "the zone is Z or +HH:MM or -HH:MM";
        return std::nullopt;
    }
    const int offset = hours * 60 + minutes;
    if (offset > kMaxZoneMinutes) {
        error = "a zone is at most 18:00 from UTC";
        return std::nullopt;
    }
    return sign == '-' ? -offset : offset;
}

}  // namespace

std::optional<std::int64_t> ParseInstant(std::string_view text, std::string& error) {
    if (text.size() > kLongestInstant) {
        error = "too long for a date and time";
        return std::nullopt;
    }
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, at, 4, year) || !ReadChar(text, at, '-') ||
        !ReadDigits(text, at, 2, month) || !ReadChar(text, at, '-') ||
        !ReadDigits(text, at, 2, day) || !ReadChar(text, at, 'T') ||
        !ReadDigits(text, at, 2, hour) || !ReadChar(text, at, ':') ||
        !ReadDigits(text, at, 2, minute)) {
        error = "not a date and time YYYY-MM-DDTHH:MM[:SS] with a zone";
        return std::nullopt;
    }
    // A missing colon leaves the index in place and the seconds at 0; once a colon is read, two
    // digits must follow.
    if (ReadChar(text, at, ':') && !ReadDigits(text, at, 2, second)) {
        error = "the seconds are two digits";
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        error = "seconds are whole: no fraction";
        return std::nullopt;
    }
    if (year < kFirstInstantYear || year > kLastInstantYear) {
        error = "the year is " + std::to_string(kFirstInstantYear) + " to " +
                std::to_string(kLastInstantYear);
        return std::nullopt;
    }
    // The month bounds come first so that DaysInMonth is not called with a month outside its
    // table.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        error = "no such day";
        return std::nullopt;
    }
    // This must precede the general range test, which would refuse 60 as well but with a less
    // exact reason.
    if (second == 60) {
        error = "a leap second (:60) cannot be told apart from the next second";
        return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) {
        error = "no such time of day";
        return std::nullopt;
    }
    const std::optional<int> zoneMinutes = ReadZone(text, at, error);
    if (!zoneMinutes) return std::nullopt;
    // The zone counts east of UTC, so it is subtracted. The year limits were applied to the
    // written date, so 1900-01-01T00:00+01:00 passes and gives an instant in 1899.
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second -
           std::int64_t{*zoneMinutes} * 60;
}

std::string InstantMinuteText(double utcSeconds) {
    // Rounding before the split lets the carry run into the day, month and year: 23:59:30 on 31
    // December becomes 00:00 on 1 January.
    const CivilTime civil =
        CivilFromSeconds(static_cast<std::int64_t>(std::llround(utcSeconds / 60)) * 60);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02dZ",
                  static_cast<long long>(civil.year), civil.month, civil.day, civil.hour,
                  civil.minute);
    return text;
}

std::string InstantCaptionText(std::int64_t utcSeconds) {
    const CivilTime civil = CivilFromSeconds(utcSeconds);
    char text[40];
    if (civil.second == 0) {
        std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d UTC",
                      static_cast<long long>(civil.year), civil.month, civil.day, civil.hour,
                      civil.minute);
    } else {
        std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d UTC",
                      static_cast<long long>(civil.year), civil.month, civil.day, civil.hour,
                      civil.minute, civil.second);
    }
    return text;
}

std::string InstantDateText(std::int64_t utcSeconds) {
    // Nothing is rounded here: 23:59:59 still belongs to the day that is ending.
    const CivilTime civil = CivilFromSeconds(utcSeconds);
    char text[24];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(civil.year),
                  civil.month, civil.day);
    return text;
}
