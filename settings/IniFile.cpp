/*
 * Reads INI text into a list of lines, looks up and changes single values, and writes the list
 * back. Parse tags each line with its section and gives a key only to lines that count as entries.
 * Lookups go by these tags while Text goes by the raw text alone, so SetValue has to keep the two
 * in step.
 */
#include "settings/IniFile.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Unquoted(std::string_view value) {
    // The length check keeps a lone quote from being taken as both ends. Just one pair goes, so
    // quotes inside it stay.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string Where(std::size_t lineNumber) { return "line " + std::to_string(lineNumber); }

constexpr std::size_t kMostProblemsSaid = 3;

}  // namespace

IniFile IniFile::Parse(std::string_view text, std::vector<std::string>& problems) {
    // The caller's list may already hold problems; the limit further down must count and cut only
    // those added here.
    const std::size_t problemsBefore = problems.size();
    IniFile file;
    std::string section;
    std::set<std::string> sectionsSeen = {""};
    std::set<std::pair<std::string, std::string>> keysSeen;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // A last line without LF ends at the end of the text. For "a=1" the end is 3, and the
        // second min removes 3 characters rather than 4.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        while (raw.ends_with('\r')) raw.remove_suffix(1);
        Line line{std::string(raw), section, {}, {}};
        const std::string_view content = Trimmed(raw);
        if (content.empty() || content.front() == ';' || content.front() == '#') {
            // A comment or a blank line: kept, read as nothing.
        } else if (content.front() == '[' && content.back() == ']') {
            section = std::string(Trimmed(content.substr(1, content.size() - 2)));
            line.section = section;
            if (!sectionsSeen.insert(section).second) {
                problems.push_back(Where(lineNumber) + ": section [" + section +
                                   "] comes again; its keys join the first");
            }
        } else if (const std::size_t equals = content.find('=');
                   equals != std::string_view::npos && equals > 0) {
            const std::string key(Trimmed(content.substr(0, equals)));
            // Keys are compared within their section, also across its repeated headings. A
            // repeated key's line keeps an empty key, so Entry passes over it while Text still
            // writes it.
            if (keysSeen.emplace(section, key).second) {
                line.key = key;
                line.value = Unquoted(Trimmed(content.substr(equals + 1)));
            } else {
                problems.push_back(Where(lineNumber) + ": [" + section + "] " + key +
                                   " comes again; the first one counts");
            }
        } else {
            problems.push_back(Where(lineNumber) + " is neither [section] nor key=value");
        }
        file.m_lines.push_back(std::move(line));
    }
    // A file of junk (any file put in its place) is said in a few lines,
    // not one per line.
    const std::size_t said = problems.size() - problemsBefore;
    // With 10 problems, the first 3 stay and the added line counts the other 7.
    if (said > kMostProblemsSaid) {
        problems.resize(problemsBefore + kMostProblemsSaid);
        problems.push_back(std::to_string(said - kMostProblemsSaid) +
                           " more lines like these are read as nothing");
    }
    return file;
}

// Comments, headings and unread lines have an empty key and never match. The pointer is into
// m_lines, so it holds only until that list changes.
const IniFile::Line* IniFile::Entry(std::string_view section, std::string_view key) const {
    for (const Line& line : m_lines) {
        if (!line.key.empty() && line.section == section && line.key == key) return &line;
    }
    return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Line* line = Entry(section, key);
    if (line == nullptr) return std::nullopt;
    return line->value;
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    Line entry{std::string(key) + "=" + std::string(value), std::string(section), std::string(key),
               std::string(value)};
    if (const Line* old = Entry(section, key)) {
        // The whole line is replaced, so the old spacing and quotes around the value go. The const
        // pointer is turned into an index to reach the line for writing.
        m_lines[static_cast<std::size_t>(old - m_lines.data())] = std::move(entry);
        return;
    }
    // After the section's last entry or heading: past its trailing blank
    // lines and comments, which may belong to the next section.
    auto last = std::find_if(m_lines.rbegin(), m_lines.rend(), [&](const Line& line) {
        const std::string_view content = Trimmed(line.text);
        return line.section == section &&
               (!line.key.empty() || (!content.empty() && content.front() == '['));
    });
    // Entries of section "" need no heading: when none is found, last.base() is the start of the
    // list, ahead of every heading.
    if (last == m_lines.rend() && !section.empty()) {
        if (!m_lines.empty() && !Trimmed(m_lines.back().text).empty()) {
            // The separating blank line is tagged with the section it follows, as Parse would tag
            // it.
            m_lines.push_back(Line{"", m_lines.back().section, {}, {}});
        }
        m_lines.push_back(Line{"[" + std::string(section) + "]", std::string(section), {}, {}});
        m_lines.push_back(std::move(entry));
        return;
    }
    m_lines.insert(last.base(), std::move(entry));
}

std::string IniFile::Text() const {
    std::string text;
    for (const Line& line : m_lines) text += line.text + "\n";
    return text;
}
