/*
 * Turns the [rings] options into a RingChoice, turns one back into option text, and copies one
 * into a map request. A step or count of 0 stands for "auto" or "edge": reading leaves 0 for those
 * words, and writing turns 0 back into them. The parsers just accept or refuse a text;
 * ReadRingChoice adds the warning and the default.
 */
#include "settings/RingChoice.h"

#include <charconv>
#include <cmath>

#include "geo/MapRequest.h"
#include "geo/RangeRings.h"
#include "settings/Options.h"

namespace {

constexpr const char* kSection = "rings";
constexpr const char* kAutomatic = "auto";
constexpr const char* kToTheEdge = "edge";

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
    // The longest shortest form of a double has 24 characters, so 32 are enough. to_chars writes
    // no zero byte, hence the string built from the two pointers.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<double> ParseRingStep(std::string_view text) {
    double step = 0;
    const char* end = text.data() + text.size();
    // "500km" stops at the k, short of the end, and is refused.
    const auto [stop, failure] = std::from_chars(text.data(), end, step);
    // from_chars reads "inf" and "nan", which are no spacing.
    if (text.empty() || failure != std::errc() || stop != end || !std::isfinite(step) ||
        !(step > 0) || step > kMaxRingStep) {
        return std::nullopt;
    }
    return step;
}

std::optional<int> ParseRingCount(std::string_view text) {
    int count = 0;
    const char* end = text.data() + text.size();
    // "2.5" stops at the point and "99999999999" overflows int; both are refused.
    const auto [stop, failure] = std::from_chars(text.data(), end, count);
    if (text.empty() || failure != std::errc() || stop != end || count < 1 ||
        count > kMaxRingCount) {
        return std::nullopt;
    }
    return count;
}

RingChoice ReadRingChoice(Options& options) {
    RingChoice choice;
    constexpr DistanceUnit kUnits[] = {DistanceUnit::Km, DistanceUnit::Mile,
                                       DistanceUnit::NauticalMile};
    // Choice gives an index, so the names must stay in the order of kUnits: "mi" gives 1, Mile.
    choice.unit = kUnits[options.Choice(kSection, "unit", {"km", "mi", "nmi"}, 0)];
    const std::string step = options.Text(kSection, "step", kAutomatic);
    if (step != kAutomatic) {
        const auto given = ParseRingStep(step);
        if (!given) {
            options.WarnOfValue(
                kSection, "step", step,
                "auto or a number above 0 up to " + std::to_string(static_cast<int>(kMaxRingStep)),
                kAutomatic);
        }
        // A refused step such as "-5" becomes 0, the same as "auto".
        choice.step = given.value_or(0);
    }
    const std::string count = options.Text(kSection, "count", kToTheEdge);
    if (count != kToTheEdge) {
        const auto given = ParseRingCount(count);
        if (!given) {
            options.WarnOfValue(kSection, "count", count,
                                "edge or a whole number from 1 to " + std::to_string(kMaxRingCount),
                                kToTheEdge);
        }
        choice.count = given.value_or(0);
    }
    return choice;
}

std::string RingStepText(const RingChoice& choice) {
    return choice.step > 0 ? NumberText(choice.step) : kAutomatic;
}

std::string RingCountText(const RingChoice& choice) {
    return choice.count > 0 ? std::to_string(choice.count) : kToTheEdge;
}

void WriteRingChoice(const RingChoice& choice, Options& options) {
    // This changes the options in memory; the file changes at Options::Save.
    options.Set(kSection, "unit", UnitName(choice.unit));
    options.Set(kSection, "step", RingStepText(choice));
    options.Set(kSection, "count", RingCountText(choice));
}

void AddRings(const RingChoice& choice, MapRequest& request) {
    request.distanceUnit = choice.unit;
    request.ringStep = choice.step;
    request.ringCount = choice.count;
}
