#pragma once

#include <string>
#include <string_view>
#include <vector>

// A name the map can show at a place: a country's name at its label point,
// or an entity's prefix at its coordinates.
struct LabelPoint {
    std::string text;  // cut to kMaxLabelBytes, control characters replaced
    double latDeg = 0;
    double lonDeg = 0;  // in [-180, 180)
    int rank = 0;       // 1 first: the largest country, the first entity
};

// The longest label text kept, in bytes; longer ones are cut between
// characters.
constexpr std::size_t kMaxLabelBytes = 48;

// The label files the program ships read as world.vec is: any file, whatever
// someone put there, gives either its labels or a reason, never a hang or a
// flood of memory. A file is lines of tab-separated fields
//   KEY  RANK  LATITUDE  LONGITUDE  TEXT
// after any number of lines beginning with '#'. RANK is a whole number from
// 1; latitude and longitude are decimals within [-90, 90] and [-180, 180]
// (180 is read as -180). A line that breaks these rules, more than
// kMaxLabelPoints lines or more than kMaxLabelFileBytes bytes damage the
// file: none of its labels is kept.
constexpr std::size_t kMaxLabelPoints = 5000;
constexpr std::size_t kMaxLabelFileBytes = 1 << 20;

// False with the reason in `why` ("does not exist", "is damaged at line 3:
// no latitude").
bool ReadLabelPointFile(const std::string& path, std::vector<LabelPoint>& points, std::string& why);
bool ReadLabelPoints(std::string_view data, std::vector<LabelPoint>& points, std::string& why);
