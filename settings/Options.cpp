#include "settings/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "files/FileAccess.h"
#include "geo/ShownText.h"

namespace {

// The whole file, or false with the reason in `why`. One byte past the cap
// is asked for, to know whether there is more.
bool ReadCapped(int fd, std::string& text, std::string& why) {
    text.resize(Options::kMaxFileBytes + 1);
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot be read: " + SystemErrorText(errno);
            return false;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > Options::kMaxFileBytes) {
        why = "is larger than " + std::to_string(Options::kMaxFileBytes / 1024) + " KiB";
        return false;
    }
    text.resize(filled);
    return true;
}

// The offset of the first byte that begins no UTF-8 character, or npos.
std::size_t FirstBadByte(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8CharacterLength(text, at);
        if (length == 0) return at;
        at += length;
    }
    return std::string_view::npos;
}

std::string Quoted(const std::string& value) { return "\"" + ShownText(value, 40) + "\""; }

std::string NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The file to take what is saved now from: where the saves go once one
// has been made there, else the file read.
SettingsFile FreshestFile(const SettingsFile& file) {
    struct stat status;
    if (file.savePath.empty() || ::stat(file.savePath.c_str(), &status) != 0) return file;
    SettingsFile saved = file;
    saved.readPath = file.savePath;
    return saved;
}

}  // namespace

Options Options::Load(const SettingsFile& file) {
    if (file.readPath.empty()) return Options();
    std::string why;
    const int fd = OpenInputFile(file.readPath, why);
    std::string text;
    const bool read = fd >= 0 && ReadCapped(fd, text, why);
    if (fd >= 0) ::close(fd);
    if (read) return FromText(text, file.readPath);
    Options options;
    options.m_path = file.readPath;
    // One a lookup found by name that leads nowhere (a link to nothing) is no file.
    if (why != kMissingFileText || file.source == SettingsSource::Given) options.WarnOfFile(why);
    return options;
}

Options Options::FromText(std::string_view text, const std::string& path) {
    Options options;
    options.m_path = path;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    const std::size_t bad = FirstBadByte(text);
    if (bad != std::string_view::npos) {
        options.WarnOfFile("is not UTF-8 (byte " + std::to_string(bad + 1) + ")");
        return options;
    }
    std::vector<std::string> problems;
    options.m_ini = IniFile::Parse(text, problems);
    for (const std::string& problem : problems) options.Warn(problem);
    return options;
}

void Options::Warn(const std::string& problem) {
    m_warnings.push_back("options file " + ShownText(m_path, 200) + ": " + problem);
}

void Options::WarnOfFile(const std::string& why) {
    // The program's own reasons read on from the name ("is a folder"); the
    // system's ("Permission denied") follow a colon.
    const bool ownReason = !why.empty() && why[0] >= 'a' && why[0] <= 'z';
    m_warnings.push_back("options file " + ShownText(m_path, 200) + (ownReason ? " " : ": ") + why +
                         "; the defaults are used");
    m_unread = true;
}

void Options::WarnOfValue(std::string_view section, std::string_view key, const std::string& value,
                          const std::string& wanted, const std::string& used) {
    const std::string name = std::string(section) + "/" + std::string(key);
    if (std::find(m_keysWarnedOf.begin(), m_keysWarnedOf.end(), name) != m_keysWarnedOf.end())
        return;
    m_keysWarnedOf.push_back(name);
    Warn("[" + std::string(section) + "] " + std::string(key) + " = " + Quoted(value) + " is not " +
         wanted + "; " + used + " is used");
}

bool Options::Flag(std::string_view section, std::string_view key, bool fallback) {
    const auto value = m_ini.Value(section, key);
    if (!value) return fallback;
    for (const char* yes : {"true", "yes", "on", "1"}) {
        if (*value == yes) return true;
    }
    for (const char* no : {"false", "no", "off", "0"}) {
        if (*value == no) return false;
    }
    WarnOfValue(section, key, *value, "true or false", fallback ? "true" : "false");
    return fallback;
}

double Options::Number(std::string_view section, std::string_view key, double fallback,
                       double least, double most) {
    const auto value = m_ini.Value(section, key);
    if (!value) return fallback;
    double number = 0;
    const char* end = value->data() + value->size();
    const auto [stop, failure] = std::from_chars(value->data(), end, number);
    if (!value->empty() && failure == std::errc() && stop == end && std::isfinite(number) &&
        number >= least && number <= most) {
        return number;
    }
    WarnOfValue(section, key, *value,
                "a number from " + NumberText(least) + " to " + NumberText(most),
                NumberText(fallback));
    return fallback;
}

std::string Options::Text(std::string_view section, std::string_view key,
                          std::string_view fallback) {
    return m_ini.Value(section, key).value_or(std::string(fallback));
}

std::size_t Options::Choice(std::string_view section, std::string_view key,
                            std::initializer_list<std::string_view> names, std::size_t fallback) {
    const auto value = m_ini.Value(section, key);
    if (!value) return fallback;
    std::string wanted;
    std::size_t index = 0;
    for (const std::string_view name : names) {
        if (*value == name) return index;
        wanted += (index == 0 ? "" : index + 1 == names.size() ? " or " : ", ") + std::string(name);
        ++index;
    }
    WarnOfValue(section, key, *value, wanted, std::string(*(names.begin() + fallback)));
    return fallback;
}

void Options::Set(std::string_view section, std::string_view key, std::string_view value) {
    m_ini.SetValue(section, key, value);
    for (Change& change : m_changes) {
        if (change.section == section && change.key == key) {
            change.value = value;
            return;
        }
    }
    m_changes.push_back({std::string(section), std::string(key), std::string(value)});
}

bool Options::Save(const SettingsFile& file, std::string& why) const {
    const char* const kUnread = "could not be read, so it is not written over";
    if (m_unread) {
        why = kUnread;
        return false;
    }
    // Each feature of the window keeps its own options and saves them when
    // they change, and a second window may be running: what the file holds
    // now is kept, with only this one's changes written over it.
    Options now = Load(FreshestFile(file));
    if (now.m_unread) {
        why = kUnread;
        return false;
    }
    for (const Change& change : m_changes)
        now.m_ini.SetValue(change.section, change.key, change.value);
    return SaveSettingsFile(file, now.m_ini.Text(), why);
}
