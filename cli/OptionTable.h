#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/HeadlessRender.h"
#include "cli/RotatorOrder.h"
#include "cli/TargetRows.h"

// Every word the program takes on its command line, one row each: the
// parser (OptionParser) walks this table, --help prints it, and a manual
// page or a shell completion can be made from it by walking OptionTable().
//
// Values are the bytes given, never decoded: a path that is not UTF-8 names
// its file, and a location name keeps its bytes as world.loc keeps them.

struct OptionRow;

// A picture size as --size takes it: "WxH", sides from 1 to the largest
// picture; none for anything else.
std::optional<QSize> ParseSize(std::string_view text);

// What the words ask for, as the rows fill it in.
struct ProgramArguments {
    bool render = false;                     // --render OUT
    bool query = false;                      // --to
    bool sun = false;                        // --sun
    std::optional<std::int64_t> time;        // --time, POSIX seconds; none: now
    bool help = false;                       // --help
    bool version = false;                    // --version
    RenderRequest request;                   // the output, the files and the map options
    RotatorArguments rotator;                // --rotator and what to do with it
    std::vector<std::string> words;          // no option: --to's targets
    std::vector<std::string> qtArguments;    // Qt's own options, for a render's application
    std::vector<const OptionRow*> given;     // every option, in order
    RowFormat rowFormat = RowFormat::Plain;  // --format
};

// Which commands take an option (a set of bits).
enum OptionUse : unsigned {
    kUsedByRender = 1,
    kUsedByQuery = 2,
    kUsedByWindow = 4,  // the window program and its printing: read by it
    kUsedBySun = 8,
    kUsedByRotator = 16,
    kUsedByAll = kUsedByRender | kUsedByQuery,
};

// Where --help lists an option.
enum class OptionGroup { Command, Map, Render, Sun, Rotator, Window, Qt, Program };

// Takes an option's values (as many as the row names) into `arguments`;
// false with one line in `error` for a bad value.
using TakeOption = bool (*)(std::span<const std::string> values, ProgramArguments& arguments,
                            QString& error);

struct OptionRow {
    std::string_view names;   // blank-separated; the first is the one shown
    std::string_view values;  // blank-separated value names; empty for a switch
    std::string_view help;    // one sentence
    unsigned use;             // OptionUse bits
    OptionGroup group;
    TakeOption take;  // null for the window's options and Qt's: others read them
};

// Every option, in the order --help lists them within a group.
std::span<const OptionRow> OptionTable();

// The headings of --help's groups, in the order they are printed.
struct OptionGroupHeading {
    OptionGroup group;
    std::string_view heading;
};
std::span<const OptionGroupHeading> OptionGroupHeadings();

// The row that has `name` among its names, or null. Qt's own options are
// found with one dash or two, as Qt takes them.
const OptionRow* FindOption(std::string_view name);

// How many words follow the option as its values.
std::size_t ValueCount(const OptionRow& row);

// The name --help and messages show for the row: its first name.
std::string_view ShownName(const OptionRow& row);
