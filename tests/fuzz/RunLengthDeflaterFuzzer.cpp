// The run-length deflate coder through zlib's inflate: whatever the bytes,
// however they are cut into stretches coded on their own and joined (as the
// PNG writer's threads do) and into pieces added one by one, the joined
// code is one whole raw deflate stream that inflates to the bytes.
// Input: flags (bits 0-1 the stretches less one, bit 2 the bytes as runs),
// the piece size as a power of two, how often the runs repeat, then the
// bytes, or pairs of a byte and its run's length.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../DeflateInStretches.h"
#include "export/RunLengthDeflater.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderBytes = 3;
// Runs repeated make inputs long enough for several of the coder's blocks
// (32768 symbols) from a short input; no longer, for the fuzzer's pace.
constexpr std::size_t kMaxRunBytes = std::size_t{512} << 10;

// Each pair (byte, n) is a run of 1 + n * n / 8 bytes: single bytes, runs
// round deflate's shortest and longest copy (3 and 258), and runs of
// thousands. The pairs are repeated `repeats` times, within kMaxRunBytes.
Bytes Runs(const std::uint8_t* pairs, std::size_t size, std::size_t repeats) {
    Bytes bytes;
    for (std::size_t r = 0; r < repeats; ++r) {
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            const std::size_t length = 1 + std::size_t{pairs[i + 1]} * pairs[i + 1] / 8;
            if (bytes.size() + length > kMaxRunBytes) return bytes;
            bytes.insert(bytes.end(), length, pairs[i]);
        }
    }
    return bytes;
}

// Whether `deflated` is one whole raw deflate stream, nothing after it,
// that inflates to `data`.
bool InflatesTo(const Bytes& deflated, const Bytes& data) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) std::abort();
    Bytes out(data.size() + 1);
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return whole && out == data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return 0;
    const std::size_t stretches = 1 + (data[0] & 3);
    const bool asRuns = (data[0] & 4) != 0;
    const std::size_t pieceBytes = std::size_t{1} << (data[1] % 22);
    const std::size_t repeats = 1 + data[2];
    const std::uint8_t* rest = data + kHeaderBytes;
    const std::size_t restSize = size - kHeaderBytes;
    const Bytes bytes = asRuns ? Runs(rest, restSize, repeats) : Bytes(rest, rest + restSize);
    if (!InflatesTo(DeflateInStretches(bytes, stretches, pieceBytes), bytes)) std::abort();
    return 0;
}
