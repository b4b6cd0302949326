#include <gtest/gtest.h>

#include "geo/DistanceUnit.h"

namespace {

TEST(DistanceUnit, NamesAndFactorsAreTheExactDefinitions) {
    struct Case {
        DistanceUnit unit;
        const char* name;
        double kmPerUnit;
    };
    for (const Case& c :
         {Case{DistanceUnit::Km, "km", 1.0}, Case{DistanceUnit::Mile, "mi", 1.609344},
          Case{DistanceUnit::NauticalMile, "nmi", 1.852}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitName(c.unit), c.name);
        EXPECT_EQ(KmPerUnit(c.unit), c.kmPerUnit);
        EXPECT_EQ(DistanceUnitNamed(c.name), c.unit);
    }
}

TEST(DistanceUnit, OnlyTheWrittenNamesAreRead) {
    for (const char* name : {"", "nm", "NMI", "Km", "mile", "km ", "m"}) {
        EXPECT_FALSE(DistanceUnitNamed(name).has_value()) << name;
    }
}

}  // namespace
