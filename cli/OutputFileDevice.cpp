/*
 * Hands Qt's writes to an OutputFile that must outlive the device.
 */
#include "cli/OutputFileDevice.h"

#include "files/OutputFile.h"

OutputFileDevice::OutputFileDevice(OutputFile& file) : m_file(file) {
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 OutputFileDevice::writeData(const char* data, qint64 size) {
    // All or nothing: a partial count is not reported.
    return m_file.Write(data, static_cast<std::size_t>(size)) ? size : -1;
}
