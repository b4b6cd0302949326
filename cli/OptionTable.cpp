/*
 * Holds the table that parsing, checking and help are drawn from. A row joins an option's names
 * with its values, its help, the commands that accept it and the function that stores what was
 * typed. The parser finds the row with FindOption, learns from ValueCount how many words to hand
 * over, and calls `take`, which writes into the shared ProgramArguments or returns false with one
 * line. These functions judge one option's value; whether the options suit the command is left to
 * the parser, though MapOverrides itself refuses --plate beside --great-circle.
 */
#include "cli/OptionTable.h"

#include <array>
#include <charconv>
#include <cmath>

#include "cli/Messages.h"
#include "cli/RotatorCommand.h"
#include "cli/TableChoice.h"
#include "device/QtDeviceContext.h"
#include "geo/RangeRings.h"
#include "settings/LabelChoice.h"
#include "settings/MapSettings.h"
#include "text/DecimalText.h"
#include "text/InstantText.h"

// Splits at the first "x" and reads both sides as whole numbers. "400x300" gives 400 by 300.
// "400x" fails on its empty second side, and "4x5x6" fails because the second side, "5x6", is not
// read to its end.
std::optional<QSize> ParseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const char* end = digits.data() + digits.size();
        const auto [stop, failure] = std::from_chars(digits.data(), end, value);
        // from_chars takes no leading blank or plus sign and reports a number too big for int as a
        // failure. Comparing `stop` with `end` refuses trailing characters, as in "400px".
        if (digits.empty() || failure != std::errc() || stop != end || value < 1 ||
            value > kMaxImageSide) {
            return std::nullopt;
        }
        return value;
    };
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return QSize(*width, *height);
}

namespace {

using Values = std::span<const std::string>;

bool TakeRender(Values values, ProgramArguments& arguments, QString&) {
    arguments.render = true;
    // values[0] exists because the parser hands over exactly ValueCount(row) values, one for this
    // row. Any function here that reads it must belong to a row with a value text that is not
    // empty.
    arguments.request.outputPath = values[0];
    return true;
}

bool TakeTo(Values, ProgramArguments& arguments, QString&) {
    // Notes the command and takes no target. Targets are the plain words of the line, so they may
    // stand before --to or after other options.
    arguments.query = true;
    return true;
}

bool TakeSize(Values values, ProgramArguments& arguments, QString& error) {
    const auto size = ParseSize(values[0]);
    if (!size) {
        error = QStringLiteral("--size wants WIDTHxHEIGHT from 1x1 to %1x%1, not %2")
                    .arg(kMaxImageSide)
                    .arg(ShownValue(values[0]));
        return false;
    }
    arguments.request.clientSize = *size;
    return true;
}

bool TakePage(Values values, ProgramArguments& arguments, QString& error) {
    // The match is exact: "a4" and "letter" are refused.
    if (values[0] != "A4" && values[0] != "Letter") {
        error = QStringLiteral("--page wants A4 or Letter, not %1").arg(ShownValue(values[0]));
        return false;
    }
    arguments.request.pageName = QString::fromStdString(values[0]);
    return true;
}

bool TakeLandscape(Values, ProgramArguments& arguments, QString&) {
    arguments.request.landscape = true;
    return true;
}

bool TakeMono(Values, ProgramArguments& arguments, QString&) {
    arguments.request.mono = true;
    return true;
}

bool TakeLog(Values values, ProgramArguments& arguments, QString&) {
    // The path is stored as typed and no file is opened while options are read, so a wrong path
    // comes to light later. The same holds for --loc, --vec, --cty and --render.
    arguments.request.logPath = values[0];
    return true;
}

bool TakeLoc(Values values, ProgramArguments& arguments, QString&) {
    arguments.request.settingsPath = values[0];
    return true;
}

bool TakeVec(Values values, ProgramArguments& arguments, QString&) {
    arguments.request.vectorPath = values[0];
    return true;
}

bool TakeHome(Values values, ProgramArguments& arguments, QString& error) {
    // SetHome stores nothing when it fails, so a home given earlier on the line is still there,
    // although the bad value makes the parse fail in the end.
    return arguments.request.overrides.SetHome(values[0], error);
}

bool TakeName(Values values, ProgramArguments& arguments, QString& error) {
    return arguments.request.overrides.SetName(values[0], error);
}

bool TakeRadius(Values values, ProgramArguments& arguments, QString& error) {
    return arguments.request.overrides.SetRadius(values[0], error);
}

bool TakePlate(Values, ProgramArguments& arguments, QString& error) {
    // Goes through the same setter as --great-circle, which is how giving both is noticed. Setting
    // the field directly would let the later one win silently.
    return arguments.request.overrides.SetMapType(MAPTYPE_MERCATOR, error);
}

bool TakeGreatCircle(Values, ProgramArguments& arguments, QString& error) {
    return arguments.request.overrides.SetMapType(MAPTYPE_GREATCIRCLE, error);
}

bool TakePath(Values values, ProgramArguments& arguments, QString& error) {
    // Adds to the list where most other options replace their value, so --path given three times
    // leaves three targets.
    return arguments.request.overrides.AddPath(values[0], error);
}

bool TakeSun(Values, ProgramArguments& arguments, QString&) {
    // Like --to, this marks the command; the words, if any, are its targets.
    arguments.sun = true;
    return true;
}

bool TakeGreyLine(Values, ProgramArguments& arguments, QString&) {
    // The window's reader calls this function too and copies the flag back out of a temporary
    // ProgramArguments. A new field set here would be lost there unless it is copied as well.
    arguments.request.greyLine = true;
    return true;
}

bool TakeMagnetic(Values, ProgramArguments& arguments, QString&) {
    arguments.request.magnetic = true;
    return true;
}

bool TakeLabels(Values values, ProgramArguments& arguments, QString& error) {
    std::string bad;
    const auto choice = ParseLabelList(values[0], bad);
    if (!choice) {
        // Shows what ParseLabelList left in `bad`, not the whole list as typed.
        error = QStringLiteral("--labels wants a list of countries, prefixes and grid, not %1")
                    .arg(ShownValue(bad));
        return false;
    }
    // Replaces an earlier choice: "--labels grid --labels prefixes" leaves the prefixes alone.
    // Both are had with one comma-separated list.
    arguments.request.labels = *choice;
    return true;
}

bool TakeTime(Values values, ProgramArguments& arguments, QString& error) {
    std::string why;
    // Assigned before it is tested, so a failure also clears an earlier good time. Both readers of
    // the arguments then end with an error, and the empty value is not taken to mean now.
    arguments.time = ParseInstant(values[0], why);
    if (!arguments.time) {
        error = QStringLiteral("bad --time %1: %2")
                    .arg(ShownValue(values[0]), QString::fromStdString(why));
        return false;
    }
    return true;
}

bool TakeUnits(Values values, ProgramArguments& arguments, QString& error) {
    const auto unit = DistanceUnitNamed(values[0]);
    if (!unit) {
        error = QStringLiteral("--units wants km, mi or nmi, not %1").arg(ShownValue(values[0]));
        return false;
    }
    // Changes the unit and leaves the step as it is, so --units and --ring-step may come in either
    // order: "--ring-step 500 --units mi" means 500 miles.
    arguments.request.rings.unit = *unit;
    return true;
}

bool TakeRingStep(Values values, ProgramArguments& arguments, QString& error) {
    if (values[0] == "auto") {
        // Zero stands for the automatic step. It cannot be mistaken for a typed number, as those
        // have to be above 0. Setting it also undoes an earlier --ring-step.
        arguments.request.rings.step = 0;
        return true;
    }
    const auto step = ParseRingStep(values[0]);
    if (!step) {
        error = QStringLiteral("--ring-step wants auto or a number above 0 up to %1, not %2")
                    .arg(kMaxRingStep)
                    .arg(ShownValue(values[0]));
        return false;
    }
    arguments.request.rings.step = *step;
    return true;
}

bool TakeRingCount(Values values, ProgramArguments& arguments, QString& error) {
    if (values[0] == "edge") {
        // Zero stands for rings out to the edge; a typed count starts at 1, so the two cannot
        // meet.
        arguments.request.rings.count = 0;
        return true;
    }
    const auto count = ParseRingCount(values[0]);
    if (!count) {
        error = QStringLiteral("--ring-count wants edge or a whole number from 1 to %1, not %2")
                    .arg(kMaxRingCount)
                    .arg(ShownValue(values[0]));
        return false;
    }
    arguments.request.rings.count = *count;
    return true;
}

bool TakeHelp(Values, ProgramArguments& arguments, QString&) {
    // ParseProgramArguments looks at this flag before it checks the command, so help is given even
    // where the other options do not fit together.
    arguments.help = true;
    return true;
}

bool TakeVersion(Values, ProgramArguments& arguments, QString&) {
    arguments.version = true;
    return true;
}

bool TakeRotator(Values values, ProgramArguments& arguments, QString& error) {
    // Gives the address and leaves actionsGiven alone, so --rotator without --turn, --stop or
    // --heading is reported as lacking a command.
    return ParseRotatorAddress(values[0], arguments.rotator, error);
}

bool TakeTurn(Values values, ProgramArguments& arguments, QString& error) {
    // Counted before the value is read. With a bad value the command check still sees an action,
    // and the user is told about the value and not that a command is missing. Counting also makes
    // "--turn 90 --turn 180" an error, where other options let the later value win.
    ++arguments.rotator.actionsGiven;
    return ParseTurnValue(values[0], arguments.rotator, error);
}

bool TakeLongPath(Values, ProgramArguments& arguments, QString&) {
    // Kept apart from the action, so --long-path may come before or after --turn.
    arguments.rotator.longPath = true;
    return true;
}

bool TakeStop(Values, ProgramArguments& arguments, QString&) {
    ++arguments.rotator.actionsGiven;
    // Overwrites the action of an earlier --turn, but the count is then 2 and CommandOf refuses
    // the line before the action can matter.
    arguments.rotator.action = RotatorAction::Stop;
    return true;
}

bool TakeHeading(Values, ProgramArguments& arguments, QString&) {
    ++arguments.rotator.actionsGiven;
    arguments.rotator.action = RotatorAction::Heading;
    return true;
}

// `text` when it is a finite number and nothing else.
std::optional<double> FiniteNumber(std::string_view text) {
    // Receives how many characters were read as a number. "45deg" stops after 2 of 5 and is
    // refused.
    std::size_t consumed = 0;
    const double value = ReadDecimalPrefix(text, &consumed);
    // Empty text needs its own test, since zero characters read would equal its size. An infinite
    // value is refused because the fmod in TakeBeam would turn it into NaN.
    if (text.empty() || consumed != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool TakeBeam(Values values, ProgramArguments& arguments, QString& error) {
    const auto bearingDeg = FiniteNumber(values[0]);
    if (!bearingDeg) {
        error =
            QStringLiteral("--beam wants a bearing in degrees, not %1").arg(ShownValue(values[0]));
        return false;
    }
    // Into [0, 360): a tiny negative bearing would round up to 360 itself.
    double turnedDeg = std::fmod(*bearingDeg, 360.0) + 0.0;
    // fmod keeps the sign of the bearing: 725 is already 5, while -90 is still -90 and becomes 270
    // here. For -360 it gives a negative zero, which the added 0.0 has turned into a plain one.
    if (turnedDeg < 0) turnedDeg += 360.0;
    arguments.request.beamAzimuthDeg = turnedDeg >= 360.0 ? 0.0 : turnedDeg;
    return true;
}

bool TakeBeamWidth(Values values, ProgramArguments& arguments, QString& error) {
    const auto widthDeg = FiniteNumber(values[0]);
    // The pointer-like test comes first, as the comparisons read the value. Zero is refused and
    // 360, a beam all round, is allowed.
    if (!widthDeg || *widthDeg <= 0 || *widthDeg > 360) {
        error = QStringLiteral("--beamwidth wants degrees above 0 and up to 360, not %1")
                    .arg(ShownValue(values[0]));
        return false;
    }
    arguments.request.beamWidthDeg = *widthDeg;
    return true;
}

bool TakeCountryFile(Values values, ProgramArguments& arguments, QString&) {
    // Callsign targets may stand before --cty on the line. That works because the file is stored
    // here and targets are looked up after all words are read.
    arguments.request.countryFilePath = values[0];
    return true;
}

bool TakeFormat(Values values, ProgramArguments& arguments, QString& error) {
    const auto format = RowFormatNamed(values[0]);
    if (!format) {
        error = QStringLiteral("--format wants tsv or csv, not %1").arg(ShownValue(values[0]));
        return false;
    }
    arguments.rowFormat = *format;
    return true;
}

bool TakeTable(Values values, ProgramArguments& arguments, QString&) {
    // "dxcc" and a file name are stored alike; nothing here tells them apart or checks that the
    // file exists.
    arguments.request.tableSource = values[0];
    return true;
}

bool TakeSort(Values values, ProgramArguments& arguments, QString& error) {
    const auto order = ParseTableOrder(values[0]);
    if (!order) {
        error = QStringLiteral("--sort wants bearing or name, not %1").arg(ShownValue(values[0]));
        return false;
    }
    arguments.request.tableOrder = *order;
    return true;
}

// Must hold no blank, because ValueCount takes a blank for the start of another value. As it
// stands it describes one value, in either of two forms.
constexpr std::string_view kPlaces = "LOCATOR|LAT,LON";

// A row's names are parted by one blank, and the first is the name used in messages, handed to Qt
// and compared in the parser ("-p", "-pt", "--desktop", "--rotator"), so reordering names changes
// behaviour. The value text is both help and syntax: empty for none, one blank between values. A
// null `take` marks an option that the parser handles itself or passes on. Rows appear in the help
// in this order within their group, and a name found in two rows would give the first.
constexpr std::array kOptions = {
    OptionRow{"--render", "OUT", "Draw the map into OUT (.png, .svg or .pdf) without a window.",
              kUsedByRender, OptionGroup::Command, TakeRender},
    OptionRow{"--to", "",
              "Print for each TARGET: latitude, longitude, locator, short-path and long-path "
              "bearing, short-path and long-path km, tab-separated. A TARGET is a locator, "
              "LAT,LON, \"LAT LON\", a callsign or prefix (see --cty), or @FILE: a list, one "
              "TARGET [LABEL] a line, # a comment.",
              kUsedByQuery, OptionGroup::Command, TakeTo},
    OptionRow{"--cty", "FILE",
              "The country file (cty.dat) that callsign and prefix targets are looked up in "
              "(default $XDG_DATA_HOME/kartola/cty.dat, else the shipped one).",
              kUsedByAll, OptionGroup::Map, TakeCountryFile},
    OptionRow{"--format", "tsv|csv",
              "With --to: a header line, then target, label, lat, lon, locator, sp, lp, "
              "sp_dist, lp_dist, unit, entity, prefix, continent, cq and itu, tab-separated or "
              "as RFC 4180 CSV.",
              kUsedByQuery, OptionGroup::Map, TakeFormat},
    OptionRow{"--sun", "",
              "Print the subsolar point, then for home and each TARGET: latitude, longitude, "
              "locator, the Sun's elevation and azimuth, and the next sunrise, sunset, civil, "
              "nautical and astronomical dawn and dusk within 24 hours (- for none), "
              "tab-separated.",
              kUsedBySun, OptionGroup::Command, TakeSun},
    OptionRow{"--loc", "FILE", "Settings file (default: the first world.loc found, see below).",
              kUsedByAll | kUsedBySun | kUsedByRotator | kUsedByWindow, OptionGroup::Map, TakeLoc},
    OptionRow{"--home", kPlaces,
              "Home for this run (\"LAT LON\" too); it names the caption unless --name does.",
              kUsedByAll | kUsedBySun | kUsedByRotator, OptionGroup::Map, TakeHome},
    OptionRow{"--name", "TEXT", "Location name for this run.", kUsedByAll, OptionGroup::Map,
              TakeName},
    OptionRow{"--radius", "KM", "Map radius for this run.", kUsedByAll, OptionGroup::Map,
              TakeRadius},
    OptionRow{"--plate", "", "Draw the latitude/longitude plate.", kUsedByAll, OptionGroup::Map,
              TakePlate},
    OptionRow{"--great-circle", "", "Draw the great-circle map.", kUsedByAll, OptionGroup::Map,
              TakeGreatCircle},
    OptionRow{"--magnetic", "",
              "Give magnetic bearings beside the true ones (World Magnetic Model 2025, at "
              "--time): in path labels and the caption, and as three more columns of --to: "
              "the declination at home (east positive), the magnetic short-path and long-path "
              "bearings.",
              kUsedByAll, OptionGroup::Map, TakeMagnetic},
    OptionRow{"--units", "km|mi|nmi",
              "Distances in km, statute miles or nautical miles: the rings, path labels and "
              "--to's distances (default km, or world.ini's [rings] unit).",
              kUsedByAll, OptionGroup::Map, TakeUnits},
    OptionRow{"--ring-step", "N|auto",
              "Range rings N units apart (default auto: a round step for the radius).",
              kUsedByRender, OptionGroup::Render, TakeRingStep},
    OptionRow{"--ring-count", "N|edge",
              "N range rings, none beyond the map's edge (default edge: out to it; at most "
              "1000).",
              kUsedByRender, OptionGroup::Render, TakeRingCount},
    OptionRow{"--size", "WxH", "Client area of a PNG or SVG (default 400x400).", kUsedByRender,
              OptionGroup::Render, TakeSize},
    OptionRow{"--page", "A4|Letter", "Page of a PDF (default A4).", kUsedByRender,
              OptionGroup::Render, TakePage},
    OptionRow{"--landscape", "", "Lay the PDF page across (default upright).", kUsedByRender,
              OptionGroup::Render, TakeLandscape},
    OptionRow{"--mono", "", "Draw on a black-and-white device.", kUsedByRender, OptionGroup::Render,
              TakeMono},
    OptionRow{"--log", "FILE", "Write the device log of the pass to FILE.", kUsedByRender,
              OptionGroup::Render, TakeLog},
    OptionRow{"--vec", "FILE",
              "Vector file (default world.vec in the current folder, in $XDG_DATA_HOME/kartola, or "
              "the shipped one).",
              kUsedByRender, OptionGroup::Render, TakeVec},
    OptionRow{"--path", "TARGET",
              "Draw the path from home to TARGET (repeatable, up to 1000 paths): a TARGET as --to "
              "takes, or @FILE for each target of a list.",
              kUsedByRender, OptionGroup::Render, TakePath},
    OptionRow{"--beam", "AZ",
              "Draw an antenna's beam pointed at the bearing AZ (degrees from true north): a "
              "wedge from home on the great-circle map, its edges and centre on the plate.",
              kUsedByRender, OptionGroup::Render, TakeBeam},
    OptionRow{"--beamwidth", "W", "The beam's width for --beam, above 0 up to 360 (default 60).",
              kUsedByRender, OptionGroup::Render, TakeBeamWidth},
    OptionRow{"--table", "FILE|dxcc",
              "With a PDF: a table of beam headings after the map (beside it on a landscape "
              "page where it fits), from a target list or every DXCC entity of the country "
              "file.",
              kUsedByRender, OptionGroup::Render, TakeTable},
    OptionRow{"--sort", "bearing|name",
              "The order of --table's rows (default bearing: short path, clockwise from north).",
              kUsedByRender, OptionGroup::Render, TakeSort},
    OptionRow{"--grayline", "",
              "Draw day, night and the civil, nautical and astronomical twilights at --time "
              "(with --render, -p or -pt).",
              kUsedByRender | kUsedByWindow, OptionGroup::Sun, TakeGreyLine},
    OptionRow{"--time", "T",
              "The instant of --grayline, --sun and --magnetic (default now), ISO 8601 with its "
              "zone: "
              "2026-12-21T12:00Z or 2026-12-21T12:00:30+01:00. Years 1900 to 2100, whole "
              "seconds, zones up to 18:00 from UTC; no leap second (:60).",
              kUsedByAll | kUsedBySun | kUsedByWindow, OptionGroup::Sun, TakeTime},
    OptionRow{"--labels", "LIST",
              "Names placed so that none hides another: countries (their names), prefixes (DXCC "
              "prefixes), grid (the Maidenhead grid); a comma-separated list of any of them.",
              kUsedByRender, OptionGroup::Render, TakeLabels},
    OptionRow{"--rotator", "HOST:PORT",
              "The rotator daemon to talk to: Hamlib's rotctld (its usual port is 4533).",
              kUsedByRotator, OptionGroup::Rotator, TakeRotator},
    OptionRow{"--turn", "TARGET|AZ",
              "Turn the rotator to TARGET's short-path bearing from home, or to the bearing AZ "
              "(0 to 360).",
              kUsedByRotator, OptionGroup::Rotator, TakeTurn},
    OptionRow{"--long-path", "", "With --turn: the long-path bearing instead.", kUsedByRotator,
              OptionGroup::Rotator, TakeLongPath},
    OptionRow{"--stop", "", "Stop the rotator.", kUsedByRotator, OptionGroup::Rotator, TakeStop},
    OptionRow{"--heading", "", "Print the rotator's azimuth and elevation, tab-separated.",
              kUsedByRotator, OptionGroup::Rotator, TakeHeading},
    OptionRow{"-p", "FILE", "Print FILE on the default printer.", kUsedByWindow,
              OptionGroup::Window, nullptr},
    OptionRow{"-pt", "FILE PRINTER DRIVER PORT",
              "Print FILE on PRINTER; a PORT that names a file (a path, or *.pdf) gets the page "
              "as PDF.",
              kUsedByWindow, OptionGroup::Window, nullptr},
    OptionRow{"--desktop", "",
              "Started from the desktop menu: with no settings file yet, Save writes it in "
              "$XDG_CONFIG_HOME/kartola, not in the current folder.",
              kUsedByWindow, OptionGroup::Window, nullptr},
    OptionRow{"-dde -Unregister -Unregserver -Embedding -Automation", "",
              "Accepted and ignored: the program registers nothing with the desktop.",
              kUsedByWindow, OptionGroup::Window, nullptr},
    OptionRow{"-platform", "NAME", "Qt's platform plugin (a render uses offscreen).", kUsedByAll,
              OptionGroup::Qt, nullptr},
    OptionRow{"-platformpluginpath", "PATH", "Where Qt looks for platform plugins.", kUsedByAll,
              OptionGroup::Qt, nullptr},
    OptionRow{"-platformtheme", "NAME", "Qt's platform theme.", kUsedByAll, OptionGroup::Qt,
              nullptr},
    OptionRow{"-plugin", "NAME", "A Qt plugin to load.", kUsedByAll, OptionGroup::Qt, nullptr},
    OptionRow{"-qwindowgeometry", "GEOMETRY", "The first window's geometry.", kUsedByAll,
              OptionGroup::Qt, nullptr},
    OptionRow{"-qwindowicon", "ICON", "The windows' icon.", kUsedByAll, OptionGroup::Qt, nullptr},
    OptionRow{"-qwindowtitle", "TITLE", "The first window's title.", kUsedByAll, OptionGroup::Qt,
              nullptr},
    OptionRow{"-reverse", "", "Lay Qt's layouts right to left.", kUsedByAll, OptionGroup::Qt,
              nullptr},
    OptionRow{"-session", "ID", "The session to restore.", kUsedByAll, OptionGroup::Qt, nullptr},
    OptionRow{"-display", "DISPLAY", "The X display.", kUsedByAll, OptionGroup::Qt, nullptr},
    OptionRow{"--help -h -? --help-all", "", "Show this help.", kUsedByAll | kUsedByWindow,
              OptionGroup::Program, TakeHelp},
    OptionRow{"--version -v", "", "Show the version.", kUsedByAll | kUsedByWindow,
              OptionGroup::Program, TakeVersion},
};

// The order here is the order of the help's sections. HelpText prints rows by going through these
// headings, so a row whose group has no heading would work as an option but be absent from the
// help.
constexpr std::array kHeadings = {
    OptionGroupHeading{OptionGroup::Command, "Commands without a window:"},
    OptionGroupHeading{OptionGroup::Map, "Map options, for --render and --to:"},
    OptionGroupHeading{OptionGroup::Render, "Render options:"},
    OptionGroupHeading{OptionGroup::Sun, "The Sun, for --render and --sun:"},
    OptionGroupHeading{OptionGroup::Rotator,
                       "The rotator, through Hamlib's rotctld (--loc and --home give home):"},
    OptionGroupHeading{OptionGroup::Window, "The window program (kartola [FILE]):"},
    OptionGroupHeading{OptionGroup::Qt,
                       "Qt's options, passed on to a render's Qt (one dash or two):"},
    OptionGroupHeading{OptionGroup::Program, "Help:"},
};

// Compares whole names and minds case, so "-p" does not match the row of "-pt". For "--help -h -?
// --help-all" and the name "-h", the first round compares "--help", drops it with its blank, and
// the second round matches.
bool HasName(const OptionRow& row, std::string_view name) {
    std::string_view names = row.names;
    while (!names.empty()) {
        const std::size_t blank = names.find(' ');
        if (names.substr(0, blank) == name) return true;
        // The last name has no blank after it, so there is nothing further to cut off and the
        // search ends.
        if (blank == std::string_view::npos) break;
        names.remove_prefix(blank + 1);
    }
    return false;
}

}  // namespace

// The rows live as long as the program does. The parser relies on this when it keeps pointers to
// them in `given`.
std::span<const OptionRow> OptionTable() { return kOptions; }

std::span<const OptionGroupHeading> OptionGroupHeadings() { return kHeadings; }

const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        if (HasName(row, name)) return &row;
        // Qt's options may be typed with two dashes: "--platform" loses one dash and matches
        // "-platform". Other groups do not get this, so "--p" stays unknown.
        if (row.group == OptionGroup::Qt && name.starts_with("--") && HasName(row, name.substr(1)))
            return &row;
    }
    return nullptr;
}

// Counts the values from the text shown in the help: "FILE PRINTER DRIVER PORT" has three blanks
// and so four values, "WxH" has none and is one. Rewording a value text with a blank in it
// therefore changes how many words the option takes.
std::size_t ValueCount(const OptionRow& row) {
    if (row.values.empty()) return 0;
    std::size_t count = 1;
    for (const char c : row.values) count += c == ' ' ? 1 : 0;
    return count;
}

std::string_view ShownName(const OptionRow& row) {
    // With a single name find gives npos, and substr then returns the whole text. The result is a
    // view into the table's own text, so it stays valid after the call.
    return row.names.substr(0, row.names.find(' '));
}
