#pragma once

#include <string_view>

// The caption of the great-circle map: the location and its coordinates,
// the texts as the user typed them. A drawing pass takes them from its
// caller beside the request's numbers and only draws them.
struct Caption {
    std::string_view location;
    std::string_view latitude;
    std::string_view longitude;
};
