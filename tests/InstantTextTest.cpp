/*
 * Checks both directions between ISO date-time text and UTC seconds since 1970. ParseInstant gets
 * one table it must turn into exact seconds and one it must refuse with a telling reason, and the
 * two writers are then compared with fixed strings. Each table row stands alone, with a fresh
 * error string, so the order of rows does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/InstantText.h"

namespace {

TEST(InstantTextTest, ReadsTheIsoFormsWithTheirZones) {
    struct Case {
        const char* text;
        std::int64_t utcSeconds;
    };
    // An offset is subtracted from the local time: 06:30-05:30 is 12:00Z, and
    // 2024-02-29T00:00+18:00 is 06:00Z on the 28th, 1709164800 - 64800 = 1709100000. The last two
    // rows hold the widest offsets accepted, and 1900 gives negative seconds.
    const Case cases[] = {
        {"2026-12-21T12:00Z", 1797854400},
        {"2026-12-21T12:00:30Z", 1797854430},
        {"2026-12-21T12:00:30+01:00", 1797850830},
        {"2026-12-21T06:30-05:30", 1797854400},
        {"1970-01-01T00:00Z", 0},
        {"1900-01-01T00:00Z", -2208988800},
        {"2100-12-31T23:59:59Z", 4133980799},
        {"2024-02-29T00:00+18:00", 1709100000},
        {"2000-01-01T00:00-18:00", 946749600},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto instant = ParseInstant(c.text, error);
        ASSERT_TRUE(instant.has_value()) << c.text << ": " << error;
        EXPECT_EQ(*instant, c.utcSeconds) << c.text;
    }
}

TEST(InstantTextTest, RefusesWhatItCannotReadExactly) {
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"2026-12-21T12:00", "no zone"},
        {"2026-12-21T12:00:60Z", "leap second"},
        {"2026-12-31T23:59:60Z", "leap second"},
        {"2026-12-21T12:00:30.5Z", "fraction"},
        {"2026-12-21T12:00:30,5Z", "fraction"},
        {"2026-12-21T12:00+25:00", "18:00"},
        {"2026-12-21T12:00+18:01", "18:00"},
        {"2026-12-21T12:00+01", "zone"},
        {"2026-12-21T12:00z", "zone"},
        {"2026-12-21T12:00Z ", "zone"},
        {"1899-12-31T23:59Z", "year"},
        {"2101-01-01T00:00Z", "year"},
        {"2026-02-29T00:00Z", "day"},
        {"2026-13-01T00:00Z", "day"},
        {"2026-12-21T24:00Z", "time of day"},
        {"2026-12-21 12:00Z", "date and time"},
        {"+2026-12-21T12:00Z", "date and time"},
        {"", "date and time"},
        {std::string(1 << 20, '9'), "too long"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseInstant(c.text, error).has_value()) << c.text.substr(0, 40);
        // The reason must contain the row's words, so a refusal on other grounds fails too. The
        // text is cut to 40 characters in messages because one row is a megabyte of nines.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text.substr(0, 40) << ": " << error;
    }
}

TEST(InstantTextTest, WritesMinutesRoundedAndCaptionsWithSecondsWhenThereAreAny) {
    EXPECT_EQ(InstantMinuteText(1797854400), "2026-12-21T12:00Z");
    EXPECT_EQ(InstantMinuteText(1797854429.9), "2026-12-21T12:00Z");
    EXPECT_EQ(InstantMinuteText(1797854430), "2026-12-21T12:01Z");
    // Half a second before the new year, rounding to the minute carries through hour, day, month
    // and year.
    EXPECT_EQ(InstantMinuteText(1798761599.5), "2027-01-01T00:00Z");
    EXPECT_EQ(InstantMinuteText(-2208988800), "1900-01-01T00:00Z");
    EXPECT_EQ(InstantCaptionText(1797854400), "2026-12-21 12:00 UTC");
    EXPECT_EQ(InstantCaptionText(1797854430), "2026-12-21 12:00:30 UTC");
}

}  // namespace
