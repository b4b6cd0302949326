#pragma once

#include <sys/types.h>

#include <cstddef>
#include <streambuf>
#include <string>

// A file written whole or not at all. A regular file (or none) at the path
// is replaced only by Commit, through a temporary file beside it: a full
// disk, an error or a killed program leaves the old file as it was and no
// temporary behind (one that SIGKILL left goes at the next write of the
// same file). Something else that can be written (a named pipe, a
// terminal, /dev/null) is written into directly, as other command-line
// tools do, and never replaced by a regular file; a pipe that nobody reads
// is refused instead of waited for. The first failure is kept, worded as
// the system words it ("No space left on device").
class OutputFile {
public:
    struct Rules {
        // Write into a pipe or device at the path; else refuse it.
        bool writeIntoSpecialFiles = true;
        // Where the folder does not let us make the temporary file but the
        // file itself is writable, rewrite it in place.
        bool rewriteInPlace = false;
        // The permissions a new file is made with, less the umask; a file
        // that is replaced keeps its own.
        mode_t newFileMode = 0666;
    };

    OutputFile() = default;
    ~OutputFile();  // cancels what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool Open(const std::string& path, Rules rules);
    bool Open(const std::string& path) { return Open(path, Rules{}); }
    bool Write(const void* data, std::size_t bytes);
    // Makes what was written safe on disk without putting it in place, so
    // that outputs that belong together can all be made ready before any
    // of them replaces its old file; false when any write failed or the
    // data cannot be made safe. Cancel still drops it.
    bool Finish();
    // Makes what was written the file (finishing it first); false (and
    // nothing changed) when any write failed or the data cannot be made
    // safe on disk.
    bool Commit();
    // Forgets what was written: the temporary file goes.
    void Cancel();

    bool Failed() const { return !m_error.empty(); }
    // Why the first failure happened.
    const std::string& Error() const { return m_error; }

private:
    enum class Mode { Closed, Replace, InPlace, Direct };

    bool OpenDirect(const std::string& path);
    bool OpenTemporary(const std::string& target, Rules rules);
    bool OpenInPlace(const std::string& target);
    void Fail(int error);

    Mode m_mode = Mode::Closed;
    int m_fd = -1;
    std::string m_target;
    std::string m_temporary;
    int m_temporaryToken = -1;  // see RememberTemporary
    std::size_t m_written = 0;
    std::string m_error;
};

// A stream's buffer over an OutputFile, so that a long text (the device
// log) goes to the file as it is made instead of gathering in memory.
class OutputFileBuffer : public std::streambuf {
public:
    explicit OutputFileBuffer(OutputFile& file) : m_file(file) {
        setp(m_block, m_block + sizeof m_block);
    }
    OutputFileBuffer(const OutputFileBuffer&) = delete;
    OutputFileBuffer& operator=(const OutputFileBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    OutputFile& m_file;
    char m_block[64 * 1024];
};
