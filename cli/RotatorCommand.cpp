/*
 * Turns the rotator options' words into an order and has a module loaded at run time carry it out.
 * ParseRotatorAddress and ParseTurnValue fill one RotatorArguments, from which RunRotatorCommand
 * builds the RotatorOrder. Home is read only when a turn names a target, so a plain bearing, a
 * stop or a heading works without settings. The module's text reaches stdout only when its status
 * is 0.
 */
#include "cli/RotatorCommand.h"

#include <charconv>
#include <cmath>

#include "cli/Messages.h"
#include "cli/ModuleLoader.h"
#include "cli/QueryAnswer.h"
#include "geo/HomePath.h"
#include "text/PlaceText.h"

namespace {

// `text` as a whole number from 1 to 65535.
std::optional<std::uint16_t> Port(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "4533x" would pass as 4533
    // without the check that it reached the end.
    if (text.empty() || failure != std::errc() || stop != end || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// `text` when it is a number and nothing else.
std::optional<double> Number(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // "inf" and "nan" count as numbers here, so the caller has to test for a finite value.
    if (text.empty() || failure != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

bool ParseRotatorAddress(std::string_view text, RotatorArguments& arguments, QString& error) {
    // The last colon parts host from port, which leaves an IPv6 address whole: "[::1]:4533" gives
    // the host "::1" and port 4533.
    const std::size_t colon = text.rfind(':');
    std::string_view host = text.substr(0, colon == std::string_view::npos ? 0 : colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const auto port = colon == std::string_view::npos ? std::nullopt : Port(text.substr(colon + 1));
    // Without brackets, "::1:4533" could be an address alone or one with a port, so it is refused.
    // The text is not empty when its front is read, since the host then holds a colon.
    const bool bareIpv6 = host.find(':') != std::string_view::npos && text.front() != '[';
    if (host.empty() || !port || bareIpv6 ||
        host.find_first_of(" \t[]/") != std::string_view::npos) {
        error = QStringLiteral("--rotator wants HOST:PORT (a port from 1 to 65535), not %1")
                    .arg(ShownValue(text));
        return false;
    }
    arguments.host = host;
    arguments.port = *port;
    return true;
}

bool ParseTurnValue(std::string_view text, RotatorArguments& arguments, QString& error) {
    arguments.action = RotatorAction::Turn;
    // A whole number is taken as a bearing and never tried as a place: "400" is a bearing error,
    // while "48,11" stops at the comma and goes on to ParsePlace.
    if (const auto bearingDeg = Number(text)) {
        if (std::isfinite(*bearingDeg) && *bearingDeg >= 0.0 && *bearingDeg <= 360.0) {
            arguments.bearingDeg = bearingDeg;
            return true;
        }
        error = QStringLiteral("--turn wants a bearing from 0 to 360 or a TARGET, not %1")
                    .arg(ShownValue(text));
        return false;
    }
    std::string why;
    arguments.target = ParsePlace(text, why);
    if (arguments.target) return true;
    error = QStringLiteral("bad target %1: %2").arg(ShownValue(text), QString::fromStdString(why));
    return false;
}

int RunRotatorCommand(const RotatorArguments& arguments, const std::string& settingsPath,
                      const MapOverrides& overrides) {
    RotatorOrder order{arguments.host, arguments.port, arguments.action, 0.0};
    if (arguments.action == RotatorAction::Turn) {
        double bearingDeg = arguments.bearingDeg.value_or(0.0);
        if (arguments.target) {
            LatLon home;
            bool builtInHome = false;
            QString error;
            if (!LoadHome(settingsPath, overrides, home, builtInHome, error)) return Fail(1, error);
            bearingDeg = PathFromHome(home, *arguments.target).shortBearingDeg;
        }
        // The long path leaves the opposite way: 270 becomes 450 and wraps to 90. Without it the
        // bearing is passed on unwrapped, so 360 stays 360.
        order.bearingDeg = arguments.longPath ? std::fmod(bearingDeg + 180.0, 360.0) : bearingDeg;
    }
    using Entry = decltype(&KartolaRotatorMain);
    std::string failure;
    // Entry follows the declaration in RotatorOrder.h, but the lookup is by name only: program and
    // module must be built with the same signature and the same RotatorOrder.
    const auto entry = reinterpret_cast<Entry>(
        LoadModuleEntry("kartola-rotator.so", "KartolaRotatorMain", failure));
    if (entry == nullptr) {
        return Fail(1, QStringLiteral("cannot load the rotator part: %1")
                           .arg(QString::fromLocal8Bit(failure.c_str())));
    }
    std::string answer;
    const int status = entry(order, answer, failure);
    if (status != 0) return Fail(status, QString::fromStdString(failure));
    return WriteAnswer(answer);
}
