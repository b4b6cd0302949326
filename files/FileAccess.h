#pragma once

#include <cstddef>
#include <string>

// Opening the files people share and edit by hand, whatever a path names:
// a named pipe, a device, a folder, a link planted by someone else. Paths
// are bytes, used as given.

// The reason of a failed system call, as the system words it ("No space
// left on device").
std::string SystemErrorText(int error);

// Writes all of `data` to `fd`, on through interruptions and short writes.
// False with the system's error number in `error` when a write fails (EIO
// for one that writes nothing).
bool WriteAll(int fd, const void* data, std::size_t bytes, int& error);

// The current folder as the system names it, bytes and all; "." when it
// cannot be named (removed, or longer than the system allows).
std::string CurrentFolder();

inline constexpr const char* kMissingFileText = "does not exist";

// Opens `path` for reading without blocking, even on a named pipe or a
// device, and keeps it only when it is a regular file. Returns the file
// descriptor, or -1 with the reason in `why`: kMissingFileText, "is a
// folder", "is not a regular file" or the system's reason.
int OpenInputFile(const std::string& path, std::string& why);

// The file a write to `path` should replace. A symbolic link is followed
// only when it belongs to the user running the program (or to root, who
// alone could have made it): a link planted by another user who can write
// the folder would otherwise make us replace any file we can write. Every
// link on the way is checked, link by link, before it is followed: the
// last name's chain and the folders' links alike, so that a link of ours
// into a shared folder cannot hand us on to another user's link. False
// with the reason in `why` for another's link or a link that points
// nowhere.
bool ResolveOwnLink(const std::string& path, std::string& target, std::string& why);

// True when `a` and `b` name the same file: the same file on disk when
// both exist, else the same place once links and "." or ".." are resolved.
bool NameSameFile(const std::string& a, const std::string& b);
