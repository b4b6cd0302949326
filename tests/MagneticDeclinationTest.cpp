/*
 * Checks the magnetic model against its published test values, then the parts round it: decimal
 * years, the dates it covers, compass bearings and loading from damaged files. The published rows
 * give time as a decimal year while the model takes UTC seconds, so InstantOf converts them first,
 * by its own arithmetic and not through DecimalYear. The model is loaded from the data folder, and
 * the damage is done to copies in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "geo/MagneticDeclination.h"

namespace {

const std::string kDataFolder = KARTOLA_DATA_DIR;

struct TestValue {
    double decimalYear = 0;
    double heightKm = 0;
    LatLon place;
    double declinationDeg = 0;
};

// The instant of a decimal year, as the model counts it.
std::int64_t InstantOf(double decimalYear) {
    const int year = static_cast<int>(std::floor(decimalYear));
    // Whole years of 365 days plus one day for each leap year gone by. For 2025 that is 55 years
    // and (2025 - 1969) / 4 = 14 leap days: 1734480000 + 1209600 = 1735689600. Counting every
    // fourth year as a leap year holds from 1970 through 2099.
    const std::int64_t start = (year - 1970) * 31536000LL + ((year - 1969) / 4) * 86400LL;
    const std::int64_t length = (year % 4 == 0 ? 366 : 365) * 86400LL;
    return start + std::llround((decimalYear - year) * static_cast<double>(length));
}

std::vector<TestValue> ReadTestValues() {
    std::ifstream file(std::string(KARTOLA_TEST_DATA) + "/wmm2025-test-values.csv");
    std::vector<TestValue> values;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#' || line[0] == 'd') continue;
        std::istringstream fields(line);
        double column[12];
        char comma;
        // Reads a number and the comma after it. When the row ends with the twelfth number, the
        // last comma cannot be read, which does no harm because the number is already stored.
        for (double& value : column) fields >> value >> comma;
        values.push_back({column[0], column[1], {column[2], column[3]}, column[10]});
    }
    return values;
}

TEST(MagneticDeclination, MatchesTheModelsOwnTestValues) {
    std::string why;
    const auto model = MagneticDeclination::Load(kDataFolder, why);
    ASSERT_TRUE(model) << why;
    const std::vector<TestValue> values = ReadTestValues();
    // A file that cannot be opened gives an empty list, and the loop below would then pass without
    // checking anything.
    ASSERT_EQ(values.size(), 100u);
    for (const TestValue& value : values) {
        EXPECT_NEAR(
            model->DeclinationDeg(value.place, InstantOf(value.decimalYear), value.heightKm * 1000),
            value.declinationDeg, 0.005 + 1e-9)  // the published figures are rounded
            << value.decimalYear << " " << value.place.latDeg << " " << value.place.lonDeg;
    }
}

TEST(MagneticDeclination, DecimalYearsCountTheYearsOwnLength) {
    EXPECT_DOUBLE_EQ(DecimalYear(1735689600), 2025.0);  // 2025-01-01
    // Half of 365 days is 182 days and 12 hours; in the leap year below, half of 366 is 183 whole
    // days.
    EXPECT_DOUBLE_EQ(DecimalYear(1735689600 + 182 * 86400 + 43200), 2025.5);
    EXPECT_DOUBLE_EQ(DecimalYear(1704067200 + 183 * 86400), 2024.5);  // leap year
    EXPECT_EQ(InstantOf(2025.5), 1735689600 + 182 * 86400 + 43200);
}

TEST(MagneticDeclination, ValidityIsTheModelsDates) {
    // The range is half open: the first second is covered, the until second is not.
    EXPECT_FALSE(MagneticDeclination::Covers(MagneticDeclination::kValidFromUtcSeconds - 1));
    EXPECT_TRUE(MagneticDeclination::Covers(MagneticDeclination::kValidFromUtcSeconds));
    EXPECT_TRUE(MagneticDeclination::Covers(MagneticDeclination::kValidUntilUtcSeconds - 1));
    EXPECT_FALSE(MagneticDeclination::Covers(MagneticDeclination::kValidUntilUtcSeconds));
}

TEST(MagneticDeclination, CompassBearingsAreTrueLessDeclination) {
    struct Case {
        double trueDeg, declinationDeg, magneticDeg;
    };
    // The rows cross north both ways: 5 - 10 = -5 becomes 355, and 355 + 10 = 365 becomes 5. The
    // last comes to 360, which must be given as 0.
    for (const Case& c : {Case{90, 10, 80}, Case{5, 10, 355}, Case{355, -10, 5}, Case{0, 0, 0},
                          Case{180, -23, 203}, Case{359.99, -0.01, 0}}) {
        EXPECT_NEAR(MagneticBearing(c.trueDeg, c.declinationDeg), c.magneticDeg, 1e-9)
            << c.trueDeg << " " << c.declinationDeg;
        EXPECT_LT(MagneticBearing(c.trueDeg, c.declinationDeg), 360);
    }
}

// A missing or damaged model is a reason, never a crash or a wrong field.
TEST(MagneticDeclination, MissingOrDamagedFilesGiveAReason) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kartola-wmm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string why;
    // The folder exists but is still empty, so this is the case of missing files.
    EXPECT_FALSE(MagneticDeclination::Load(folder.string(), why));
    EXPECT_FALSE(why.empty());

    // This file is copied whole, so that the failures below come from the cut coefficients alone.
    std::filesystem::copy_file(kDataFolder + "/wmm2025.wmm", folder / "wmm2025.wmm");
    std::ifstream whole(kDataFolder + "/wmm2025.wmm.cof", std::ios::binary);
    const std::string coefficients{std::istreambuf_iterator<char>(whole), {}};
    // Nothing, the first eight bytes, half, and all but the last byte: even one missing byte must
    // be noticed.
    for (std::size_t keep :
         {std::size_t{0}, std::size_t{8}, coefficients.size() / 2, coefficients.size() - 1}) {
        // The stream is a temporary, closed at the end of this statement, so the cut file is fully
        // written before Load reads it.
        std::ofstream(folder / "wmm2025.wmm.cof", std::ios::binary | std::ios::trunc)
            << coefficients.substr(0, keep);
        // Cleared so that the reason from the round before cannot pass for this one's.
        why.clear();
        EXPECT_FALSE(MagneticDeclination::Load(folder.string(), why)) << keep;
        EXPECT_FALSE(why.empty()) << keep;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
