#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "settings/IniFile.h"
#include "settings/SettingsLocation.h"

// The drawing options beyond the eleven lines of world.loc, kept in
// world.ini by sections, one per feature ([rings], [grayline], ...). Each
// option is read through a typed getter with its default: a value that
// cannot be read gives the default and one warning, so that a bad file
// never stops the program. With no world.ini every option is its default
// and nothing is said.
class Options {
public:
    // More than any options file needs: a larger one is not read.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    Options() = default;

    // The world.ini of `file` (FindSettingsFile(kOptionsName, ...)). A file
    // that cannot be read (a folder, a pipe, too large, not UTF-8) gives the
    // defaults and one warning; a line that cannot be read, one warning.
    static Options Load(const SettingsFile& file);
    // The same from text already read, `path` naming it in warnings.
    static Options FromText(std::string_view text, const std::string& path);

    bool Flag(std::string_view section, std::string_view key, bool fallback);
    // A number from `least` to `most`.
    double Number(std::string_view section, std::string_view key, double fallback, double least,
                  double most);
    std::string Text(std::string_view section, std::string_view key, std::string_view fallback);
    // The index of the name the value is among `names`, or `fallback`.
    std::size_t Choice(std::string_view section, std::string_view key,
                       std::initializer_list<std::string_view> names, std::size_t fallback);

    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Writes the options where `file` saves, by the rules of
    // SaveSettingsFile: the file as it is now (where the saves go, once
    // there is one, else the file read) with the values Set here written
    // over it, so that options saved meanwhile by another part of the
    // program are kept. A file that could not be read, then or now, is
    // never written over: what it holds is not known.
    bool Save(const SettingsFile& file, std::string& why) const;
    std::string ToFileText() const { return m_ini.Text(); }

    // One line for each problem met so far, without the program's name.
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    // For a getter of a feature's own type: the value of the key is not
    // `wanted` ("a size such as 400x300"), and `used` is used instead. Said
    // once for each key.
    void WarnOfValue(std::string_view section, std::string_view key, const std::string& value,
                     const std::string& wanted, const std::string& used);

private:
    void Warn(const std::string& problem);
    // The file could not be read: the defaults, and it is not written over.
    void WarnOfFile(const std::string& why);

    struct Change {
        std::string section;
        std::string key;
        std::string value;
    };

    IniFile m_ini;
    std::vector<Change> m_changes;  // what Set changed, in order
    std::string m_path;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_keysWarnedOf;  // "section/key": each said once
    bool m_unread = false;                    // a file was there but not read
};
