/*
 * Reads a target list line by line, resolving each target as it comes. Open must have succeeded
 * before the other methods are called, since they use the reader it makes. ReadEach drives Next,
 * which passes over empty lines and ends with a target, the end of the list or an error. Rewind
 * allows a second pass with the same reader.
 */
#include "cli/TargetList.h"

#include "cli/DataFiles.h"
#include "files/FileAccess.h"
#include "geo/ShownText.h"

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

bool TargetList::Open(const std::string& path, QString& error) {
    m_path = path;
    std::string why;
    const int fd = OpenInputFile(path, why);
    if (fd < 0) {
        error = InputError("target list", path, why);
        return false;
    }
    m_reader = std::make_unique<LineReader>(fd, kMaxLineBytes);
    return true;
}

QString TargetList::Where() const {
    return QStringLiteral("target list %1 line %2")
        .arg(ShownPath(m_path))
        .arg(m_reader->LineNumber());
}

TargetList::Step TargetList::Next(TargetResolver& resolver, Target& target, QString& error,
                                  int& status) {
    // Set for the bad-line cases and left at 2 even for a good line or the end, so it means
    // something only with Step::Bad.
    status = 2;
    std::string_view line;
    for (;;) {
        switch (m_reader->Next(line)) {
            case LineReader::Result::End:
                return Step::End;
            case LineReader::Result::Failed:
                error = InputError("target list", m_path, m_reader->Why());
                status = 1;
                return Step::Bad;
            case LineReader::Result::TooLong:
                error = Where() + QStringLiteral(" is longer than %1 bytes").arg(kMaxLineBytes);
                return Step::Bad;
            case LineReader::Result::Line:
                break;
        }
        // Checked before the comment is cut off, so bytes that are not UTF-8 are refused in a
        // comment too.
        if (!IsUtf8(line)) {
            error = Where() + QStringLiteral(" is not UTF-8");
            return Step::Bad;
        }
        // With no "#" this keeps the whole line. A "#" cuts inside a label as well: "JN58 Club #1"
        // gets the label "Club".
        line = line.substr(0, line.find('#'));
        const std::size_t start = line.find_first_not_of(kBlanks);
        if (start == std::string_view::npos) continue;
        line.remove_prefix(start);
        // A line of one word has no blank after it; the size then stands in for npos, with which
        // the substr for the label would throw.
        const std::size_t end = std::min(line.find_first_of(kBlanks), line.size());
        QString why;
        auto resolved = resolver.Resolve(line.substr(0, end), why, status);
        if (!resolved) {
            error = Where() + QStringLiteral(": ") + why;
            return Step::Bad;
        }
        std::string_view label = line.substr(end);
        const std::size_t labelStart = label.find_first_not_of(kBlanks);
        // Only the outer blanks go: "JN58  My  club " gives "My  club".
        label = labelStart == std::string_view::npos
                    ? std::string_view()
                    : label.substr(labelStart, label.find_last_not_of(kBlanks) - labelStart + 1);
        resolved->label = std::string(label);
        target = std::move(*resolved);
        return Step::Target;
    }
}

bool TargetList::Rewind(QString& error) {
    if (m_reader->Rewind()) return true;
    error = InputError("target list", m_path, m_reader->Why());
    return false;
}

bool TargetList::ReadEach(TargetResolver& resolver, const std::function<bool(const Target&)>& take,
                          QString& error, int& status) {
    Target target;
    for (;;) {
        switch (Next(resolver, target, error, status)) {
            case Step::Target:
                // Stopping early also returns true, so a `take` that stops because of a failure
                // must keep that failure itself.
                if (!take(target)) return true;
                continue;
            case Step::End:
                return true;
            case Step::Bad:
                return false;
        }
    }
}

std::optional<std::string> TargetListPath(std::string_view target) {
    // "@" alone still names a list, with an empty path.
    if (!target.starts_with('@')) return std::nullopt;
    return std::string(target.substr(1));
}
