/*
 * Writes a file by one of three routes, chosen while opening and kept in m_mode: a temporary file
 * renamed over the target, the target overwritten in place, or a pipe or device written straight
 * through. Write sends bytes to m_fd, Finish closes it, and Commit does the rename. Once m_error
 * is set, Write, Finish and Commit return false until the next Open, so a caller may check Commit
 * alone. OutputFileBuffer gathers a stream's output into blocks for Write.
 */
#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileAccess.h"
#include "files/TemporaryFiles.h"

namespace {

constexpr int kTemporaryNameTries = 100;

}  // namespace

OutputFile::~OutputFile() { Cancel(); }

void OutputFile::Fail(int error) {
    if (m_error.empty()) m_error = SystemErrorText(error);
}

bool OutputFile::Open(const std::string& path, Rules rules) {
    Cancel();
    m_error.clear();
    m_written = 0;
    std::string target;
    if (!ResolveOwnLink(path, target, m_error)) return false;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            m_error = "is a folder";
        } else if (!rules.writeIntoSpecialFiles) {
            m_error = "is not a regular file";
        } else {
            return OpenDirect(target);
        }
        return false;
    }
    return OpenTemporary(target, rules);
}

bool OutputFile::OpenDirect(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that nobody reads waits for ever.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO) {
            m_error = "is a named pipe that nobody reads";
        } else {
            Fail(errno);
        }
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_mode = Mode::Direct;
    return true;
}

bool OutputFile::OpenTemporary(const std::string& target, Rules rules) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    RemoveStaleTemporaries(target);
    int fd = -1;
    std::string temporary;
    int token = -1;
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameTries; ++attempt) {
        temporary = TemporaryNameFor(target);
        token = RememberTemporary(temporary);  // before it exists: a signal may come at once
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    rules.newFileMode);
        if (fd < 0) ForgetTemporary(token);  // touches no errno
        // Only a name already taken is worth another try with a new suffix.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        const bool folderReadOnly = error == EACCES || error == EPERM;
        if (rules.rewriteInPlace && folderReadOnly && exists &&
            ::access(target.c_str(), W_OK) == 0) {
            return OpenInPlace(target);
        }
        Fail(error);
        return false;
    }
    if (exists) ::fchmod(fd, old.st_mode & 07777);  // the old file's permissions, not the umask's
    m_fd = fd;
    m_mode = Mode::Replace;
    m_target = target;
    m_temporary = temporary;
    m_temporaryToken = token;
    return true;
}

bool OutputFile::OpenInPlace(const std::string& target) {
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        return false;
    }
    struct stat info {};
    // Checked again on the open descriptor, since the name may have come to mean something else
    // after Open looked at it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = "is not a regular file";
        return false;
    }
    m_fd = fd;
    m_mode = Mode::InPlace;
    m_target = target;
    return true;
}

bool OutputFile::Write(const void* data, std::size_t bytes) {
    // After Finish the mode is not yet Closed but m_fd is -1, so a late Write fails with EBADF and
    // Commit then drops the temporary file.
    if (m_mode == Mode::Closed || Failed()) return false;
    int error = 0;
    if (!WriteAll(m_fd, data, bytes, error)) {
        Fail(error);
        return false;
    }
    // Finish cuts a file rewritten in place to this count: 4 bytes written over an old 10 leave 4.
    m_written += bytes;
    return true;
}

bool OutputFile::Finish() {
    if (m_mode == Mode::Closed) return false;
    // Lets Commit call Finish after the caller has, without syncing or closing twice.
    if (m_fd < 0) return !Failed();  // finished before
    // In place, the file is overwritten rather than cut to nothing first, so
    // that a kill while writing never leaves it empty.
    if (m_mode == Mode::InPlace && !Failed() &&
        ::ftruncate(m_fd, static_cast<off_t>(m_written)) != 0) {
        Fail(errno);
    }
    // The data must reach the disk before Commit renames, or a system crash could leave the new
    // name on an incomplete file. Pipes and terminals are left out because fsync fails on them.
    if (m_mode != Mode::Direct && !Failed() && ::fsync(m_fd) != 0) Fail(errno);
    if (::close(m_fd) != 0 && m_mode != Mode::Direct) Fail(errno);
    m_fd = -1;
    return !Failed();
}

bool OutputFile::Commit() {
    if (m_mode == Mode::Closed) return false;
    Finish();
    if (m_mode == Mode::Replace && !Failed() &&
        ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
    }
    if (m_mode == Mode::Replace && Failed()) ::unlink(m_temporary.c_str());
    // Forgotten only after the rename or unlink, so a stop signal before that still finds the file
    // to remove.
    ForgetTemporary(m_temporaryToken);
    m_temporaryToken = -1;
    m_mode = Mode::Closed;
    return !Failed();
}

void OutputFile::Cancel() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_mode == Mode::Replace) ::unlink(m_temporary.c_str());
    ForgetTemporary(m_temporaryToken);
    m_temporaryToken = -1;
    m_mode = Mode::Closed;
}

// The block is emptied even when the write fails, as the file keeps the error. Nothing here
// flushes on destruction, so the stream must be flushed before Commit.
int OutputFileBuffer::sync() {
    const bool written = m_file.Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(m_block, m_block + sizeof m_block);
    return written ? 0 : -1;
}

OutputFileBuffer::int_type OutputFileBuffer::overflow(int_type c) {
    if (sync() != 0) return traits_type::eof();
    // sync has just emptied the block, so sputc has room and cannot come back here: with 65536
    // bytes gathered, the next byte goes to place 0.
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}
