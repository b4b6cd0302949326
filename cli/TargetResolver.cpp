/*
 * Sorts a target's text by its shape into a place or a callsign, and turns either into a position.
 * Resolve sends a place to ParsePlace and needs no country file for it; a callsign goes through
 * Countries, which settles the path and loads the file at the first such call. The loaded file
 * stays in the resolver, and the matches handed out point into it, so a resolver has to outlive
 * its targets.
 */
#include "cli/TargetResolver.h"

#include <sys/stat.h>

#include <QFile>

#include "cli/DataFiles.h"
#include "cli/Messages.h"
#include "settings/SettingsLocation.h"
#include "text/PlaceText.h"

namespace {

constexpr const char* kCountryFileName = "cty.dat";
constexpr std::size_t kMaxCallBytes = 32;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letter pairs and digit pairs in turn, 2 to 10 characters: what a locator
// looks like, even one with a letter out of range ("SN20"), which the
// locator's own message then explains.
bool LooksLikeLocator(std::string_view text) {
    if (text.size() < 2 || text.size() > 10 || text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The index in pairs, even pairs being letters: in "FN20xr" i = 0, 1 and 4, 5 ask for
        // letters, i = 2, 3 for digits.
        const bool letters = (i / 2) % 2 == 0;
        if (letters ? !IsLetter(text[i]) : !IsDigit(text[i])) return false;
    }
    return true;
}

// Letters, digits and "/", the letters all capitals or all small: a word
// such as "Home" is a label written where a target belongs, not Panama's
// prefix HO.
bool LooksLikeCall(std::string_view text) {
    if (text.empty() || text.size() > kMaxCallBytes) return false;
    bool capital = false;
    bool small = false;
    for (const char c : text) {
        if (!IsLetter(c) && !IsDigit(c) && c != '/') return false;
        capital = capital || (c >= 'A' && c <= 'Z');
        small = small || (c >= 'a' && c <= 'z');
    }
    // Fails both for mixed case ("Home" sets both flags) and for no letter at all ("599" sets
    // neither).
    return capital != small;
}

// stat follows symbolic links, so a link to a file counts; a folder of that name does not.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// The locator test comes first and wins where both shapes fit: "AB12" is a place, while "K1ABC",
// with its odd length, is a callsign.
bool ReadsAsCallsign(std::string_view text) {
    return !LooksLikeLocator(text) && LooksLikeCall(text);
}

std::string CountryFilePath(const std::string& given) {
    // A path that was given is not tested here and nothing replaces it, so a wrong one shows up as
    // a read error.
    if (!given.empty()) return given;
    const std::string userData = UserDataFolder();
    if (!userData.empty()) {
        const std::string users = userData + "/" + kCountryFileName;
        if (IsRegularFile(users)) return users;
    }
    const QString shipped = FindShippedDataFile(QLatin1String(kCountryFileName));
    return shipped.isEmpty() ? kCountryFileName : QFile::encodeName(shipped).toStdString();
}

std::optional<CountryFile> ReadCountryFile(const std::string& path, CountryFile::Extent extent,
                                           QString& error) {
    CountryFile file;
    std::string why;
    if (!file.Read(path, why, extent)) {
        error = InputError("country file", path, why);
        return std::nullopt;
    }
    // What is skipped is said, once, and the rest of the file serves.
    for (const std::string& problem : file.Problems())
        Fail(0, QStringLiteral("country file %1 %2")
                    .arg(ShownPath(path), QString::fromStdString(problem)));
    // ProblemCount may exceed the problems kept as text: with 12 counted and 10 kept, the last
    // line says 2 more.
    if (file.ProblemCount() > file.Problems().size())
        Fail(0, QStringLiteral("country file %1: %2 more problems")
                    .arg(ShownPath(path))
                    .arg(file.ProblemCount() - file.Problems().size()));
    return file;
}

TargetResolver::TargetResolver(std::string countryFilePath)
    : m_givenPath(std::move(countryFilePath)) {}

const CountryFile* TargetResolver::Countries(QString& error) {
    // Only a successful read fills m_countries, so after a failure the next call settles the path
    // and reads again. After a success the pointer stays the same.
    if (!m_countries) {
        m_path = CountryFilePath(m_givenPath);
        m_countries = ReadCountryFile(m_path, CountryFile::Extent::Everything, error);
        if (!m_countries) return nullptr;
    }
    return &*m_countries;
}

std::optional<Target> TargetResolver::Resolve(std::string_view text, QString& error, int& status) {
    Target target{std::string(text), {}, {}, std::nullopt};
    // Set before anything is tried and left at 2 even on success: the caller looks at the result
    // first, and at the status only when there is none.
    status = 2;
    if (!ReadsAsCallsign(text)) {
        std::string why;
        const auto place = ParsePlace(text, why);
        if (!place) {
            error = QStringLiteral("bad target %1: %2")
                        .arg(ShownValue(text), QString::fromStdString(why));
            return std::nullopt;
        }
        target.position = *place;
        return target;
    }
    const CountryFile* countries = Countries(error);
    // Countries has already put its line in `error`; only the status changes.
    if (countries == nullptr) {
        status = 1;
        return std::nullopt;
    }
    target.dxcc = countries->Find(text);
    if (!target.dxcc) {
        // Names m_path, the file really read, since m_givenPath may be empty.
        error = QStringLiteral(
                    "bad target %1: no callsign or prefix of the country file %2 "
                    "begins it")
                    .arg(ShownValue(text), ShownPath(m_path));
        return std::nullopt;
    }
    target.position = target.dxcc->position;
    return target;
}
