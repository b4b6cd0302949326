#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An INI file kept line by line, so that writing it back keeps what the
// program does not read: comments, blank lines, keys and sections it does
// not know, and their order. Our own parser rather than QSettings: the
// settings are free of Qt, QSettings reads only from a file of its own
// choosing (not the checked, size-capped copy in memory the hostile-file
// rules want), and it drops comments and reorders keys when it writes.
//
// The form is that QSettings writes and reads: "[section]" lines, then
// "key=value" lines; blanks around names and values are dropped, a value in
// double quotes loses them, and lines starting with ';' or '#' are
// comments. Keys before the first section are in section "". LF or CR LF
// read, LF written.
class IniFile {
public:
    // `text` as an INI file. What does not fit the form is kept as it is
    // but read as nothing; each such line, each section that comes again
    // and each key that comes again (the first one counts) adds a line to
    // `problems`: the first three, then one line that counts the rest.
    static IniFile Parse(std::string_view text, std::vector<std::string>& problems);

    // The value of `key` in `section`, or none.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Sets the value, in the key's own line when there is one, else at the
    // end of the section (which is added at the end of the file if need be).
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

private:
    struct Line {
        std::string text;     // as read or written
        std::string section;  // the section the line is in
        std::string key;      // empty unless an entry
        std::string value;
    };

    const Line* Entry(std::string_view section, std::string_view key) const;

    std::vector<Line> m_lines;
};
