#include "app/Adler32.h"

#include <zlib.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

constexpr std::uint32_t kModulus = 65521;
constexpr std::size_t kBlockBytes = 16;
// Blocks summed before the sums are reduced: zlib's bound (5552 bytes),
// which keeps every sum within 32 bits.
constexpr std::size_t kBlocksPerRound = 5552 / kBlockBytes;

// The sum of the 32-bit lanes.
std::uint64_t LaneSum(__m128i lanes) {
    alignas(16) std::uint32_t parts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(parts), lanes);
    return std::uint64_t{parts[0]} + parts[1] + parts[2] + parts[3];
}

// Over a round of whole blocks: each byte adds to the first sum, and each
// block adds to the second sum sixteen times the first sum before it and
// its bytes weighted 16 down to 1.
void AddBlocks(std::uint32_t& first, std::uint32_t& second, const std::uint8_t* bytes,
               std::size_t blocks) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i byteSums = zero;    // the bytes so far
    __m128i sumsBefore = zero;  // for each block, the bytes before it
    __m128i weighted = zero;
    for (std::size_t i = 0; i < blocks; ++i, bytes += kBlockBytes) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        sumsBefore = _mm_add_epi32(sumsBefore, byteSums);
        byteSums = _mm_add_epi32(byteSums, _mm_sad_epu8(block, zero));
        weighted =
            _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(block, zero), weightsLow));
        weighted =
            _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(block, zero), weightsHigh));
    }
    const std::uint64_t secondSum = second + kBlockBytes * blocks * std::uint64_t{first} +
                                    kBlockBytes * LaneSum(sumsBefore) + LaneSum(weighted);
    first = static_cast<std::uint32_t>((first + LaneSum(byteSums)) % kModulus);
    second = static_cast<std::uint32_t>(secondSum % kModulus);
}

#endif

}  // namespace

std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* bytes, std::size_t size) {
#if defined(__SSE2__)
    std::uint32_t first = adler & 0xffff;
    std::uint32_t second = adler >> 16;
    while (size >= kBlockBytes) {
        const std::size_t blocks = std::min(size / kBlockBytes, kBlocksPerRound);
        AddBlocks(first, second, bytes, blocks);
        bytes += blocks * kBlockBytes;
        size -= blocks * kBlockBytes;
    }
    adler = second << 16 | first;
#endif
    return static_cast<std::uint32_t>(adler32_z(adler, bytes, size));
}
