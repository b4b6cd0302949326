/*
 * Allocates, whitens and frees the pixels; the worker alone sets m_data, so Data() and the
 * destructor join it before reading the pointer.
 */
#include "export/PixelBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;

// 3 MiB becomes 4 MiB; an exact multiple stays.
std::size_t RoundUpToHugePages(std::size_t bytes) {
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

}  // namespace

// m_making is declared last, so m_size and m_data are set before Make() runs.
PixelBuffer::PixelBuffer(QSize size) : m_size(size), m_making([this] { Make(); }) {}

PixelBuffer::~PixelBuffer() {
    // The jthread's own join would come only after the free below.
    if (m_making.joinable()) m_making.join();
    std::free(m_data);
}

void PixelBuffer::Make() {
    const std::size_t bytes =
        static_cast<std::size_t>(BytesPerLine()) * static_cast<std::size_t>(m_size.height());
    const std::size_t reserved = RoundUpToHugePages(bytes);
    m_data = std::aligned_alloc(kHugePageBytes, reserved);
    if (m_data == nullptr) return;
    ::madvise(m_data, reserved, MADV_HUGEPAGE);
    // White is 0xffffffff in every 32-bit pixel format.
    std::memset(m_data, 0xff, bytes);
}

unsigned char* PixelBuffer::Data() {
    // Later calls find nothing left to join.
    if (m_making.joinable()) m_making.join();
    return static_cast<unsigned char*>(m_data);
}
