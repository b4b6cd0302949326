/*
 * Checks RunDeflater by having zlib inflate what it packs. RoundTrip feeds the data piece by piece
 * to one deflater for each of two stretches, drains the output after each call and joins the parts
 * into one zlib stream. Each data set goes through five piece sizes with three cuts, and the
 * result must equal the input. A last test sets a limit on the size of a packed run.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "app/RunDeflater.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Compresses `data` in pieces of `piece` bytes, cut into two stretches at
// `cut`, wraps the stretches as a zlib stream and inflates it with zlib,
// which also checks the joined Adler-32 sum.
Bytes RoundTrip(const Bytes& data, std::size_t piece, std::size_t cut) {
    // The zlib header: 0x78 is deflate with a 32 KB window, and 0x01 makes 0x7801 = 30721 = 31 *
    // 991, the multiple of 31 that inflate asks for.
    Bytes packed = {0x78, 0x01};
    uLong adler = 0;
    for (bool last : {false, true}) {
        // The second part follows the first byte for byte, so the first must end on a whole byte
        // and without a final block.
        RunDeflater deflater(last);
        const std::size_t begin = last ? cut : 0;
        const std::size_t end = last ? data.size() : cut;
        // An empty stretch, as with a cut at 0, gets no Add at all, and Finish alone must still
        // give a valid part.
        for (std::size_t at = begin; at < end; at += piece) {
            deflater.Add(data.data() + at, std::min(piece, end - at));
            packed.insert(packed.end(), deflater.Output().begin(), deflater.Output().end());
            // Left in place, these bytes would be copied into the stream again after the next
            // call.
            deflater.Output().clear();
        }
        deflater.Finish();
        packed.insert(packed.end(), deflater.Output().begin(), deflater.Output().end());
        EXPECT_EQ(deflater.BytesAdded(), end - begin);
        // Joining two Adler-32 sums needs the length of the second stretch, here end - begin.
        adler = last ? adler32_combine64(adler, deflater.Adler32(), static_cast<z_off64_t>(end - begin))
                     : deflater.Adler32();
    }
    // The checksum is stored with its high byte first.
    for (int shift = 24; shift >= 0; shift -= 8) packed.push_back(static_cast<std::uint8_t>(adler >> shift));

    // One byte to spare, so that a stream one byte too long shows as a longer result.
    Bytes unpacked(data.size() + 1);
    uLongf size = unpacked.size();
    const int status = uncompress(unpacked.data(), &size, packed.data(), packed.size());
    EXPECT_EQ(status, Z_OK);
    unpacked.resize(status == Z_OK ? size : 0);
    return unpacked;
}

Bytes Repeat(std::size_t length, std::uint8_t value) { return Bytes(length, value); }

// Repeats at a distance of three bytes, as a run of one colour does.
Bytes Pattern(std::size_t pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Bytes bytes;
    for (std::size_t i = 0; i < pixels; ++i) bytes.insert(bytes.end(), {r, g, b});
    return bytes;
}

Bytes Noise(std::size_t length) {
    // The fixed seed gives the same bytes on each run.
    std::mt19937 random(7);
    Bytes bytes(length);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

struct StreamCase {
    const char* name;
    Bytes data;
};

class RunDeflaterStreams : public testing::TestWithParam<StreamCase> {};

// Whole, byte by byte (every run reaching into earlier calls), in pieces
// that cut runs and pixels apart, and in two stretches of any length.
TEST_P(RunDeflaterStreams, InflateToTheBytesGiven) {
    const Bytes& data = GetParam().data;
    for (std::size_t piece : {data.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1000}}) {
        for (std::size_t cut : {std::size_t{0}, data.size() / 3, data.size()}) {
            EXPECT_EQ(RoundTrip(data, piece, cut), data) << "in pieces of " << piece << ", cut at " << cut;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunDeflaterStreams,
    testing::Values(
        StreamCase{"Empty", {}}, StreamCase{"OneByte", {0xff}},
        StreamCase{"ShortRuns", Joined({Repeat(2, 9), Repeat(3, 0), Repeat(4, 0xff), Repeat(1, 5)})},
        StreamCase{"RunsAroundTheLongestMatch",
                   Joined({Repeat(258, 1), Repeat(259, 2), Repeat(260, 3), Repeat(261, 4), Repeat(517, 5)})},
        StreamCase{"WhiteRowsWithFilterBytes",
                   Joined({Repeat(1, 0), Repeat(5334, 0xff), Repeat(1, 0), Repeat(5334, 0xff)})},
        StreamCase{"ColourRuns",
                   Joined({Pattern(1, 255, 0, 0), Pattern(100, 0, 0, 255), Pattern(2, 0, 255, 0),
                           Pattern(300, 255, 0, 0)})},
        StreamCase{"EveryLiteral", [] {
                       // No value comes twice, so there is nothing to copy and each byte needs its
                       // literal code.
                       Bytes bytes;
                       for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
                       return bytes;
                   }()},
        StreamCase{"Noise", Noise(70000)},
        StreamCase{"NoiseBetweenRuns", Joined({Noise(50), Repeat(1000, 0), Noise(3), Pattern(90, 1, 2, 3), Noise(1)})}),
    [](const testing::TestParamInfo<StreamCase>& row) { return std::string(row.param.name); });

TEST(RunDeflater, PacksAWhiteRowIntoAFewBytes) {
    RunDeflater deflater(true);
    const Bytes white = Repeat(5334, 0xff);
    deflater.Add(white.data(), white.size());
    deflater.Finish();
    // A deflate copy covers at most 258 bytes, so 5334 equal bytes take at least 21 copies; 64
    // bytes leave about three for each.
    EXPECT_LT(deflater.Output().size(), 64u);
}

}  // namespace
