#pragma once

#include <cstddef>
#include <cstdint>

// The Adler-32 checksum of a zlib stream, as zlib's adler32() gives it:
// `adler` is the checksum so far (1 for none), `bytes` the data after it.
// Sixteen bytes at a time with SSE2 where the processor has it: zlib's
// own takes a fifth of a PNG's compression time.
std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* bytes, std::size_t size);
