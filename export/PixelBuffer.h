#pragma once

#include <QSize>
#include <cstddef>
#include <thread>

// The memory of a picture of 32-bit pixels, painted white on a thread of
// its own from construction on, in huge pages where the system offers them.
// Fresh memory costs a page fault a page, and on virtual machines the
// first touch of a large picture weighs as much as drawing the map; begun
// before Qt starts, it is done by the time the map is drawn.
class PixelBuffer {
public:
    explicit PixelBuffer(QSize size);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // Waits for the white page; null when the memory could not be had.
    unsigned char* Data();
    QSize Size() const { return m_size; }
    int BytesPerLine() const { return m_size.width() * 4; }

private:
    void Make();

    QSize m_size;
    void* m_data = nullptr;
    std::jthread m_making;
};
