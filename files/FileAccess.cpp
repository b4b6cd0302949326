#include "files/FileAccess.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>
#include <vector>

std::string SystemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r, which may return a static text instead of filling the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

bool WriteAll(int fd, const void* data, std::size_t bytes, int& error) {
    const char* next = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, next, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        next += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string CurrentFolder() {
    char* folder = ::getcwd(nullptr, 0);
    if (folder == nullptr) return ".";
    std::string bytes(folder);
    std::free(folder);
    return bytes;
}

int OpenInputFile(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? kMissingFileText : SystemErrorText(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = SystemErrorText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        why = "is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        why = "is not a regular file";
    } else {
        return fd;  // reads of a regular file never wait, O_NONBLOCK or not
    }
    ::close(fd);
    return -1;
}

namespace {

// The kernel's own limit on links in one lookup (ELOOP past it).
constexpr int kMaxLinksFollowed = 40;

bool OwnedByUserOrRoot(const struct stat& link) {
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// Puts the names of `path` in front of `names`, in order; "" and "." go.
void PushNamesInFront(const std::string& path, std::deque<std::string>& names) {
    std::deque<std::string> front;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        if (!name.empty() && name != ".") front.push_back(name);
        start = slash + 1;
    }
    names.insert(names.begin(), front.begin(), front.end());
}

enum class LinkWalk { NoLink, Followed, Refused, Broken };

// Looks `path` up name by name as the kernel does, reading each link
// itself, so that every link of a chain (and of the folders on the way) is
// checked before it is followed: a link of ours may lead into a shared
// folder where another user's link waits. `resolved` is the place found.
LinkWalk WalkOwnLinks(const std::string& path, std::string& resolved, std::string& why) {
    std::deque<std::string> names;
    PushNamesInFront(path, names);
    resolved = path.starts_with('/') ? "" : CurrentFolder();
    int linksFollowed = 0;
    bool lastNameFromLink = false;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        if (name == "..") {
            resolved.erase(std::min(resolved.rfind('/'), resolved.size()));
            continue;
        }
        const std::string next = resolved + "/" + name;
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0) {
            const int error = errno;
            const bool newFile = error == ENOENT && names.empty();
            if (newFile && !lastNameFromLink) {
                resolved = next;
                break;
            }
            why = newFile ? "is a link to nothing"
                          : "is a link that cannot be followed: " + SystemErrorText(error);
            return LinkWalk::Broken;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = next;
            continue;
        }
        if (!OwnedByUserOrRoot(info)) {
            why = "is a link that belongs to another user";
            return LinkWalk::Refused;
        }
        // The kernel's own links (/proc/self/fd/1) say they are 0 bytes long.
        std::vector<char> text(
            std::max<std::size_t>(static_cast<std::size_t>(info.st_size), PATH_MAX) + 1);
        const ssize_t length = ::readlink(next.c_str(), text.data(), text.size());
        const int error = ++linksFollowed > kMaxLinksFollowed               ? ELOOP
                          : length < 0                                      ? errno
                          : static_cast<std::size_t>(length) >= text.size() ? ENAMETOOLONG
                                                                            : 0;
        if (error != 0) {
            why = "is a link that cannot be followed: " + SystemErrorText(error);
            return LinkWalk::Broken;
        }
        const std::string target(text.data(), static_cast<std::size_t>(length));
        lastNameFromLink = names.empty() || lastNameFromLink;
        PushNamesInFront(target, names);
        if (target.starts_with('/')) resolved.clear();
    }
    if (resolved.empty()) resolved = "/";
    return linksFollowed > 0 ? LinkWalk::Followed : LinkWalk::NoLink;
}

}  // namespace

bool ResolveOwnLink(const std::string& path, std::string& target, std::string& why) {
    std::string resolved;
    std::string walkWhy;
    const LinkWalk walk = WalkOwnLinks(path, resolved, walkWhy);
    if (walk == LinkWalk::Refused) {
        why = walkWhy;
        return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // A device or pipe is opened through the link, never replaced; and
        // /dev/stdout leads to names such as "pipe:[1234]" that name nothing.
        target = path;
        return true;
    }
    if (walk == LinkWalk::Broken) {
        why = walkWhy;
        return false;
    }
    target = walk == LinkWalk::Followed ? resolved : path;
    return true;
}

bool NameSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    std::error_code error;
    const auto placeOf = [&error](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    return placeOf(a) == placeOf(b);
}
