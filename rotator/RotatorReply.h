#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rotator/RotatorRange.h"

// The replies of Hamlib's rotator daemon (rotctld) to the extended
// protocol's commands ("+p", "+P az el", "+S", "+\dump_state"): lines of
// text, the last of them "RPRT n". The daemon is a peer on the network and
// is not trusted: every line is bounded, every number checked.

struct RotatorReply {
    std::vector<std::string> lines;  // the lines before "RPRT n", without their ends
    int code = 0;                    // n: 0 done, below 0 one of Hamlib's errors
};

// Gathers the bytes read from the link into whole replies, however the
// link splits or joins them.
class RotatorReplyReader {
public:
    static constexpr std::size_t kMaxLineBytes = 512;
    static constexpr std::size_t kMaxReplyLines = 64;

    enum class Fault {
        None,
        LineTooLong,   // a line longer than kMaxLineBytes without its end
        TooManyLines,  // a reply of more than kMaxReplyLines lines
        BadCode,       // "RPRT" followed by no whole number
    };

    // Takes `bytes`, appending each reply they complete to `replies`. After
    // a fault the link can no longer be read in step with the commands:
    // the reader must be cleared, and the link dropped.
    Fault feed(std::string_view bytes, std::vector<RotatorReply>& replies);

    // True when part of a reply has been read.
    bool midReply() const;

    void clear();

private:
    Fault takeLine(std::string line, std::vector<RotatorReply>& replies);

    std::string partialLine_;
    RotatorReply reply_;
};

// Hamlib's name of a reply code ("invalid parameter" for -1); empty for a
// code outside Hamlib's list.
std::string_view ReplyCodeName(int code);

// The range in a reply to "+\dump_state", in any of the daemon's forms:
//   protocol 0: bare lines: protocol, model, min az, max az, min el, max el
//   protocol 1: "min_az=-180.000000" keys, then "done"
//   extended:   "Minimum Azimuth: -180.000000" labels
// Empty when the reply gives no usable range (see IsUsableRange).
std::optional<RotatorRange> ParseDumpState(const std::vector<std::string>& lines);

struct RotatorPosition {
    double azDeg = 0.0;
    double elDeg = 0.0;
};

// The position in a reply to "+p" ("Azimuth: 12.50", "Elevation: 0.00", or
// two bare numbers). Empty when an angle is missing, not a number or not
// finite; `badText` then holds the text that could not be read.
std::optional<RotatorPosition> ParsePosition(const std::vector<std::string>& lines,
                                             std::string& badText);
