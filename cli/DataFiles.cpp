/*
 * Looks up data files along an ordered list of folders, carries file names between raw bytes and
 * QString, and loads the map settings with one-line errors. Lookups join and test paths as bytes,
 * and ShownPath turns a result into text at the end. WordText and WordBytes are a pair: what the
 * first escapes the second turns back, so both must keep the same escape base.
 */
#include "cli/DataFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "files/FileAccess.h"
#include "geo/ShownText.h"
#include "settings/MapSettings.h"
#include "settings/SettingsLocation.h"

namespace {

std::string Bytes(const QString& path) {
    return QFile::encodeName(QDir::cleanPath(path)).toStdString();
}

// The executable's folder; the commands that answer on stdout make no
// Qt application to ask.
QString ProgramFolder() {
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QFile::decodeName(program.parent_path().native().c_str());
}

std::vector<std::string> ShippedFolders() {
    const QString appDir = ProgramFolder();
    // Cleaning folds the parent step away by text alone: a program in /usr/bin gives
    // /usr/share/kartola.
    return {Bytes(appDir), Bytes(appDir + QStringLiteral("/../share/kartola")),
            KARTOLA_INSTALLED_DATA_DIR};
}

// The regular file `name` in `folder`, or empty.
std::string FileIn(const std::string& folder, const std::string& name) {
    const std::string candidate = (folder == "/" ? "" : folder) + "/" + name;
    struct stat info {};
    // stat follows links, so a link to a regular file counts, while a folder or a device of that
    // name is passed over and the search goes on.
    return ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? candidate
                                                                          : std::string();
}

}  // namespace

std::string FindDataFilePath(const std::string& name) {
    std::vector<std::string> folders = ShippedFolders();
    const std::string userData = UserDataFolder();
    if (!userData.empty()) folders.insert(folders.begin(), userData);
    // Put in front last, so that the current folder is searched before the user's, and both before
    // the shipped ones.
    folders.insert(folders.begin(), CurrentFolder());
    for (const std::string& folder : folders) {
        const std::string found = FileIn(folder, name);
        if (!found.empty()) return found;
    }
    return name;
}

QString FindDataFile(const QString& name) {
    return ShownPath(FindDataFilePath(QFile::encodeName(name).toStdString()));
}

QString FindShippedDataFile(const QString& name) {
    for (const std::string& folder : ShippedFolders()) {
        const std::string found = FileIn(folder, QFile::encodeName(name).toStdString());
        if (!found.empty()) return ShownPath(found);
    }
    return {};
}

QString ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

namespace {

// Escaped bytes, 0x80 to 0xFF, become U+DC80 to U+DCFF. These are low surrogates, which
// well-formed text holds only after a high one, so a lone one can stand for a byte.
constexpr char16_t kEscapedByteBase = 0xDC00;

}  // namespace

QString WordText(const char* bytes) {
    const std::string_view word(bytes);
    QString text;
    for (std::size_t at = 0; at < word.size();) {
        // A length of 0 marks a byte that starts no valid character: it alone is escaped, and the
        // scan goes on at the next byte. A lone 0xE9 becomes U+DCE9.
        const std::size_t length = Utf8CharacterLength(word, at);
        if (length == 0) {
            text += QChar(
                static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(word[at])));
            ++at;
        } else {
            text += QString::fromUtf8(word.data() + at, static_cast<qsizetype>(length));
            at += length;
        }
    }
    return text;
}

std::string WordBytes(const QString& text) {
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        const bool pair =
            unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (!pair && unit.unicode() >= kEscapedByteBase + 0x80 &&
            unit.unicode() <= kEscapedByteBase + 0xFF) {
            bytes += static_cast<char>(unit.unicode() - kEscapedByteBase);
            continue;
        }
        bytes += QString(text.constData() + i, pair ? 2 : 1).toUtf8().toStdString();
        // Steps over the low half, which the next turn would otherwise take for an escaped byte:
        // U+1F480 is D83D DC80, and its DC80 would add a stray 0x80.
        if (pair) ++i;
    }
    return bytes;
}

QString InputError(const char* what, const std::string& path, const std::string& why) {
    // The program's own reasons read on from the name ("is a folder"); the
    // system's ("Permission denied") follow a colon.
    const bool ownReason = !why.empty() && why[0] >= 'a' && why[0] <= 'z';
    // One arg call fills all four places at once, so a %1 or %2 within the path or the reason
    // stays as it is.
    return QStringLiteral("%1 %2%3%4")
        .arg(QLatin1String(what), ShownPath(path),
             ownReason ? QStringLiteral(" ") : QStringLiteral(": "), QString::fromLocal8Bit(why));
}

bool LoadSettings(const std::string& path, MapSettings& settings, QString& error) {
    SettingsOrigin origin;
    return LoadSettings(path, settings, error, origin);
}

bool LoadSettings(const std::string& path, MapSettings& settings, QString& error,
                  SettingsOrigin& origin) {
    const SettingsFile file = FindSettingsFile(kMapSettingsName, path, StartPlace::Terminal);
    // Set before anything returns, so that only a successful read reports File; a failed load
    // leaves Defaults here too.
    origin = SettingsOrigin::Defaults;
    if (file.readPath.empty()) {
        settings.SetDefaults();
        return true;
    }
    std::string why;
    switch (settings.Load(file.readPath, why)) {
        case MapSettings::LoadResult::Read:
            origin = SettingsOrigin::File;
            return true;
        case MapSettings::LoadResult::Missing:
            // One found by its name alone may be a link to nothing: the defaults.
            if (file.source != SettingsSource::Given) return true;
            break;
        case MapSettings::LoadResult::Unreadable:
            break;
    }
    error = InputError("settings file", file.readPath, why);
    return false;
}
