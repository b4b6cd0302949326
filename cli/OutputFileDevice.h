#pragma once

#include <QIODevice>

class OutputFile;

// An OutputFile as a QIODevice, for Qt's writers (SVG, PDF, PNG): what they
// write goes straight to the file, and a failure stays with the file for
// its Commit, whether the writer looks at the answer or not.
class OutputFileDevice : public QIODevice {
public:
    explicit OutputFileDevice(OutputFile& file);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    OutputFile& m_file;
};
