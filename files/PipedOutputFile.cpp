/*
 * Joins a pipe to an OutputFile: Open starts a thread that runs Copy, which moves bytes from the
 * read end into m_file until no writing end is open. Commit and Cancel both wait for that thread
 * before they touch m_file, so the two never use it at once.
 */
#include "files/PipedOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

PipedOutputFile::~PipedOutputFile() { Cancel(); }

bool PipedOutputFile::Open(const std::string& path) {
    Cancel();
    if (!m_file.Open(path)) return false;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        m_file.Cancel();
        return false;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    m_copier = std::thread([this] { Copy(); });
    return true;
}

std::string PipedOutputFile::FileName() const {
    return "/proc/self/fd/" + std::to_string(m_writeEnd);
}

// Reads to the end even after a failed write, so that the writer never
// waits on a full pipe.
void PipedOutputFile::Copy() {
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_readEnd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        m_file.Write(block, static_cast<std::size_t>(n));
    }
}

void PipedOutputFile::StopCopying() {
    // Our own writing end goes first: read reports the end only when no writer is left, and join
    // would otherwise wait for ever.
    if (m_writeEnd >= 0) ::close(m_writeEnd);
    m_writeEnd = -1;
    if (m_copier.joinable()) m_copier.join();
    if (m_readEnd >= 0) ::close(m_readEnd);
    m_readEnd = -1;
}

bool PipedOutputFile::Commit() {
    StopCopying();
    return m_file.Commit();
}

void PipedOutputFile::Cancel() {
    StopCopying();
    m_file.Cancel();
}
