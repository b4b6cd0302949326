/*
 * Checks the tab-separated lines that SubsolarLine and SunLine print, mainly where rounding
 * reaches the end of a range.
 */
#include <gtest/gtest.h>

#include "text/SunText.h"

namespace {

TEST(SunTextTest, SubsolarLongitudeStaysBelow180AndNoZeroIsSigned) {
    struct Case {
        LatLon subsolar;
        const char* line;
    };
    // 179.9996 rounds to 180.000 and so wraps to -180.000, while -0.0004 rounds to zero and loses
    // its sign.
    const Case cases[] = {
        {{-23.4349, -0.4837}, "subsolar\t-23.435\t-0.484"},
        {{0.0004, 179.9996}, "subsolar\t0.000\t-180.000"},
        {{-0.0004, -0.0004}, "subsolar\t0.000\t0.000"},
        {{23.4, -180}, "subsolar\t23.400\t-180.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(SubsolarLine(c.subsolar), c.line);
}

TEST(SunTextTest, PlaceLineRoundsAndMarksEventsThatDoNotCome) {
    SunEvents events;
    events[0] = 1797840185;  // 08:03:05
    events[1] = 1797868382;  // 15:53:02
    events[7] = 1797875838.6;
    // Azimuth 359.96 rounds to 360.0 and prints as 0.0; events 2 to 6, left unset, print as
    // dashes.
    EXPECT_EQ(SunLine({51.4769, 0}, {-0.004, 359.96}, events),
              "51.476900\t0.000000\tJO01al\t0.00\t0.0\t2026-12-21T08:03Z\t2026-12-21T15:53Z\t-\t-"
              "\t-\t-\t-\t2026-12-21T17:57Z");
}

}  // namespace
