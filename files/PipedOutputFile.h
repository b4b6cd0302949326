#pragma once

#include <string>
#include <thread>

#include "files/OutputFile.h"

// An OutputFile for a writer that takes only a file name and looks at no
// write's answer (QPrinter's PDF): the name is that of a pipe's writing end,
// /proc/self/fd/N, and a thread copies what comes through into the file.
// So a full disk is seen, the old file kept, and a named pipe or device at
// the path is written into, never replaced.
class PipedOutputFile {
public:
    PipedOutputFile() = default;
    ~PipedOutputFile();  // cancels what was not committed
    PipedOutputFile(const PipedOutputFile&) = delete;
    PipedOutputFile& operator=(const PipedOutputFile&) = delete;

    bool Open(const std::string& path);
    // The name to give the writer.
    std::string FileName() const;
    // Once the writer has closed the name: the file whole, or false and
    // the old file as it was.
    bool Commit();
    void Cancel();
    const std::string& Error() const { return m_file.Error(); }

private:
    void Copy();
    void StopCopying();

    OutputFile m_file;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::thread m_copier;
};
