#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/TargetResolver.h"
#include "files/LineReader.h"

// A target list: a UTF-8 text file, one target a line, "TARGET [LABEL...]":
// the target is the line's first word (a locator, LAT,LON with no blank,
// or a callsign or prefix) and the label the words after it. "#" begins a
// comment to the end of its line; blank lines are passed over; CR LF reads
// as LF. The list is read a line at a time, never whole: it may be of any
// length. It must be a regular file, which can be read twice: once to
// check every line, once to answer.
class TargetList {
public:
    // The longest line taken, its end aside.
    static constexpr std::size_t kMaxLineBytes = 4096;

    // Opens the list at `path` (bytes, as given) without blocking on a pipe;
    // false with one line in `error` naming it.
    bool Open(const std::string& path, QString& error);

    // Hands the remaining targets to `take`, in the list's order, until it
    // answers false or the list ends. False at a bad line, with one line in
    // `error` naming the file and the line, and the exit status in `status`
    // (2 for a bad line, 1 when the file or the country file cannot be
    // read).
    bool ReadEach(TargetResolver& resolver, const std::function<bool(const Target&)>& take,
                  QString& error, int& status);

    // Back to the first line; false with one line in `error`.
    bool Rewind(QString& error);

private:
    enum class Step { Target, End, Bad };

    // The next line's target in `target`, or the end, or a bad line (said
    // as ReadEach says it).
    Step Next(TargetResolver& resolver, Target& target, QString& error, int& status);
    QString Where() const;

    std::string m_path;
    std::unique_ptr<LineReader> m_reader;
};

// The list a target names: "@FILE" names the list at FILE; none for any
// other target.
std::optional<std::string> TargetListPath(std::string_view target);
