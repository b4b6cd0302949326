#pragma once

#include <string_view>

// The caption of the great-circle map: the location and its coordinates,
// the texts as the user typed them. A drawing pass takes them from its
// caller beside the request's numbers and only draws them.
struct Caption {
    std::string_view location;
    std::string_view latitude;
    std::string_view longitude;
    // The grey line's instant, "Sun: 2026-12-21 12:00 UTC"; empty without it.
    std::string_view sun;
    // The declination at home with magnetic bearings, "Magnetic declination
    // 1.23° E (WMM2025, 2026-12-17)"; empty without them.
    std::string_view magnetic;
};
