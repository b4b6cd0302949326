#include "files/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

std::string SystemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r, which may return a static text instead of filling the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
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

bool ResolveOwnLink(const std::string& path, std::string& target, std::string& why) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        target = path;
        return true;
    }
    if (link.st_uid != ::geteuid() && link.st_uid != 0) {
        why = "is a link that belongs to another user";
        return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // A device or pipe is opened through the link, never replaced; and
        // /dev/stdout leads to names such as "pipe:[1234]" that name nothing.
        target = path;
        return true;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        const int error = errno;
        why = error == ENOENT ? "is a link to nothing"
                              : "is a link that cannot be followed: " + SystemErrorText(error);
        return false;
    }
    target = resolved;
    std::free(resolved);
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
