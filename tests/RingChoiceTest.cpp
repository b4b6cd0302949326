/*
 * Checks the way from the [rings] section of an options text to a map request. A table of texts
 * goes through Options::FromText and ReadRingChoice, and the unit, step, count and warning that
 * come out are compared with the row. Other tests write choices with WriteRingChoice and read them
 * back, and copy one into a MapRequest with AddRings. A step of 0 stands for the word auto and a
 * count of 0 for edge, so 0 is what both a default and a refused number look like.
 */
#include <gtest/gtest.h>

#include <string>

#include "geo/MapRequest.h"
#include "settings/Options.h"
#include "settings/RingChoice.h"

namespace {

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct ChoiceCase {
    const char* name;
    // The test puts the section header in front, so a row holds the key lines alone.
    const char* section;  // the [rings] lines
    DistanceUnit unit;
    double step;
    int count;
    // Without the prefix that names the options file, which the test adds.
    const char* warning;  // "" for none
};

// Limits come in pairs: count 1000 is taken and 1001 refused, step 100000 is taken and 1e6
// refused.
const ChoiceCase kChoices[] = {
    {"none", "", DistanceUnit::Km, 0, 0, ""},
    {"defaults_written_out", "unit=km\nstep=auto\ncount=edge\n", DistanceUnit::Km, 0, 0, ""},
    {"miles_every_250_five_rings", "unit=mi\nstep=250\ncount=5\n", DistanceUnit::Mile, 250, 5, ""},
    {"nautical_fraction", "unit = nmi\nstep = 2.5\n", DistanceUnit::NauticalMile, 2.5, 0, ""},
    {"largest_step_and_count", "step=100000\ncount=1000\n", DistanceUnit::Km, 100000, 1000, ""},
    {"nm_is_no_unit", "unit=nm\nstep=100\n", DistanceUnit::Km, 100, 0,
     "[rings] unit = \"nm\" is not km, mi or nmi; km is used"},
    {"zero_step", "step=0\n", DistanceUnit::Km, 0, 0,
     "[rings] step = \"0\" is not auto or a number above 0 up to 100000; auto is used"},
    {"negative_step", "step=-50\n", DistanceUnit::Km, 0, 0,
     "[rings] step = \"-50\" is not auto or a number above 0 up to 100000; auto is used"},
    {"infinite_step", "unit=mi\nstep=inf\n", DistanceUnit::Mile, 0, 0,
     "[rings] step = \"inf\" is not auto or a number above 0 up to 100000; auto is used"},
    {"step_with_its_unit", "step=500km\n", DistanceUnit::Km, 0, 0,
     "[rings] step = \"500km\" is not auto or a number above 0 up to 100000; auto is used"},
    {"step_beyond_the_largest_map", "step=1e6\n", DistanceUnit::Km, 0, 0,
     "[rings] step = \"1e6\" is not auto or a number above 0 up to 100000; auto is used"},
    {"count_of_zero", "count=0\n", DistanceUnit::Km, 0, 0,
     "[rings] count = \"0\" is not edge or a whole number from 1 to 1000; edge is used"},
    {"count_with_a_fraction", "count=2.5\n", DistanceUnit::Km, 0, 0,
     "[rings] count = \"2.5\" is not edge or a whole number from 1 to 1000; edge is used"},
    {"count_beyond_the_cap", "count=1001\n", DistanceUnit::Km, 0, 0,
     "[rings] count = \"1001\" is not edge or a whole number from 1 to 1000; edge is used"},
};

class RingChoiceRead : public testing::TestWithParam<ChoiceCase> {};

// Each bad value falls back to its own default alone, with one warning
// naming it; the other keys of the section still count.
TEST_P(RingChoiceRead, TakesGoodValuesAndWarnsOfBadOnes) {
    const ChoiceCase& c = GetParam();
    Options options = Options::FromText(std::string("[rings]\n") + c.section, "world.ini");
    const RingChoice choice = ReadRingChoice(options);
    EXPECT_EQ(choice.unit, c.unit);
    // Compared exactly: 250, 2.5 and 100000 have exact binary forms.
    EXPECT_EQ(choice.step, c.step);
    EXPECT_EQ(choice.count, c.count);
    if (*c.warning == '\0') {
        EXPECT_TRUE(options.Warnings().empty());
    } else {
        // ASSERT, so that the next line does not index an empty list.
        ASSERT_EQ(options.Warnings().size(), 1u);
        EXPECT_EQ(options.Warnings()[0], std::string("options file world.ini: ") + c.warning);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RingChoiceRead, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<ChoiceCase>& row) {
                             return std::string(row.param.name);
                         });

// What is written reads back as the same choice, the defaults as words.
TEST(RingChoice, WrittenChoiceReadsBack) {
    // 0.1 has no exact binary form, so it shows that enough digits are written to get the same
    // double back.
    for (const RingChoice written : {RingChoice{}, RingChoice{DistanceUnit::NauticalMile, 0.1, 7},
                                     RingChoice{DistanceUnit::Mile, 250, 0}}) {
        Options options;
        WriteRingChoice(written, options);
        Options again = Options::FromText(options.ToFileText(), "world.ini");
        const RingChoice read = ReadRingChoice(again);
        EXPECT_EQ(read.unit, written.unit);
        EXPECT_EQ(read.step, written.step);
        EXPECT_EQ(read.count, written.count);
        // A warning here would mean that the writer puts out something the reader refuses.
        EXPECT_TRUE(again.Warnings().empty());
    }
    Options defaults;
    WriteRingChoice(RingChoice{}, defaults);
    // Pins the text itself, which a round trip alone would not do if writer and reader changed
    // together.
    EXPECT_EQ(defaults.ToFileText(), "[rings]\nunit=km\nstep=auto\ncount=edge\n");
}

TEST(RingChoice, GoesIntoTheRequest) {
    MapRequest request;
    // Three different values, none of them a default, so that a field left out or swapped shows.
    AddRings({DistanceUnit::Mile, 50, 3}, request);
    EXPECT_EQ(request.distanceUnit, DistanceUnit::Mile);
    EXPECT_EQ(request.ringStep, 50);
    EXPECT_EQ(request.ringCount, 3);
}

}  // namespace
