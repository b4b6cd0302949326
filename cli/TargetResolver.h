#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "dxcc/CountryFile.h"
#include "geo/LatLon.h"

// A place asked for by the user, and the DXCC entity of a callsign.
struct Target {
    std::string text;   // as given
    std::string label;  // a list's words after the target; empty on the command line
    LatLon position;
    std::optional<DxccMatch> dxcc;  // for a callsign or prefix; points into the resolver
};

// Reads targets as the command line and target lists write them. A target
// shaped like a locator (letter pairs and digit pairs, FN20xr) is a locator,
// one holding a comma or blanks a latitude and longitude (see ParsePlace);
// a word of up to 32 letters, digits and "/" with a letter in it is a
// callsign or prefix, looked up in the country file (see CountryFile::Find).
// The country file is read at the first callsign: the one given, else
// $XDG_DATA_HOME/kartola/cty.dat (a newer copy of the user's), else the
// one the program ships.
class TargetResolver {
public:
    explicit TargetResolver(std::string countryFilePath = {});

    // The target `text`; none with one line in `error` and the exit status
    // in `status`: 2 for a bad target or a call that matches nothing, 1 when
    // the country file cannot be read.
    std::optional<Target> Resolve(std::string_view text, QString& error, int& status);

    // The country file, read now if it was not; none with one line in
    // `error` when it cannot be read.
    const CountryFile* Countries(QString& error);

private:
    std::string m_givenPath;
    std::string m_path;
    std::optional<CountryFile> m_countries;
};

// Whether a resolver reads `text` as a callsign or prefix, to be looked up
// in the country file, rather than as a place.
bool ReadsAsCallsign(std::string_view text);

// The country file a resolver reads: `given` when not empty, else the
// user's copy, else the shipped one (its name alone when there is none).
std::string CountryFilePath(const std::string& given);

// The country file at `path`, read as far as `extent`, what it skips told
// on stderr once; none with one line in `error` when it cannot be read.
std::optional<CountryFile> ReadCountryFile(const std::string& path, CountryFile::Extent extent,
                                           QString& error);
