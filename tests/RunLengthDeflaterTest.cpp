#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "DeflateInStretches.h"
#include "export/RunLengthDeflater.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// zlib's inflate of raw deflate data; empty with a failure when it is not
// one whole stream.
Bytes Inflate(const Bytes& deflated, std::size_t expectedSize) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    Bytes out(expectedSize + 1);
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END) << (stream.msg ? stream.msg : "");
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the final block";
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

Bytes RunOf(std::uint8_t byte, std::size_t length) { return Bytes(length, byte); }

Bytes Concatenated(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// Byte i appears fib(i) times: a Huffman code for it would be 24 bits
// deep, past deflate's 15.
Bytes FibonacciFrequencies() {
    Bytes bytes;
    std::size_t previous = 1;
    std::size_t count = 1;
    for (std::uint8_t value = 0; value < 25; ++value) {
        // Alternating with the byte before so that no run forms.
        for (std::size_t i = 0; i < count; ++i) bytes.push_back(i % 2 ? value : 255);
        const std::size_t next = previous + count;
        previous = count;
        count = next;
    }
    return bytes;
}

struct Case {
    std::string name;
    Bytes data;
};

// Runs of every length around the copy lengths' edges, runs across the
// pieces and stretches, data of many blocks, and none at all all come back
// whole through zlib.
TEST(RunLengthDeflater, ZlibInflatesWhatItCodes) {
    std::vector<Case> cases = {
        {"nothing", {}},
        {"one byte", {7}},
        {"white rows",
         Concatenated({RunOf(0, 1), RunOf(255, 5334), RunOf(0, 1), RunOf(255, 5334)})},
        {"noise over several blocks", Noise(200000, 3)},
        {"deep code", FibonacciFrequencies()},
        {"runs longer than a block", RunOf(9, 258 * 33000)},
    };
    Bytes edges;
    for (const std::size_t length : {1, 2, 3, 4, 5, 257, 258, 259, 260, 261, 262, 516, 517, 519})
        edges = Concatenated({edges, RunOf(static_cast<std::uint8_t>(length), length), {0}});
    cases.push_back({"run lengths at the edges", edges});

    for (const Case& test : cases) {
        for (const std::size_t stretches : {1, 2, 3}) {
            for (const std::size_t piece : {1, 7, 5335, 1 << 20}) {
                if (piece < 8 && test.data.size() > 1000000) continue;  // slow, and no news
                const Bytes deflated = DeflateInStretches(test.data, stretches, piece);
                EXPECT_EQ(Inflate(deflated, test.data.size()), test.data)
                    << test.name << ", " << stretches << " stretches, pieces of " << piece;
            }
        }
    }
}

// A map's rows, long runs of white with a few lines across, come out about
// as small as zlib's own run-length strategy makes them.
TEST(RunLengthDeflater, CodesRunsAsSmallAsZlib) {
    Bytes rows;
    std::mt19937 random(5);
    for (int y = 0; y < 400; ++y) {
        Bytes row = Concatenated({RunOf(0, 1), RunOf(255, 1200)});
        for (int line = 0; line < 6; ++line) {
            const std::size_t x = 1 + random() % 1197;
            for (std::size_t i = 0; i < 3; ++i) row[x + i] = static_cast<std::uint8_t>(random());
        }
        rows.insert(rows.end(), row.begin(), row.end());
    }
    const Bytes ours = DeflateInStretches(rows, 1, rows.size());

    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_RLE), Z_OK);
    Bytes zlibs(deflateBound(&stream, rows.size()));
    stream.next_in = rows.data();
    stream.avail_in = static_cast<uInt>(rows.size());
    stream.next_out = zlibs.data();
    stream.avail_out = static_cast<uInt>(zlibs.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    zlibs.resize(stream.total_out);
    deflateEnd(&stream);

    EXPECT_EQ(Inflate(ours, rows.size()), rows);
    EXPECT_LT(static_cast<double>(ours.size()), 1.05 * static_cast<double>(zlibs.size()));
}

}  // namespace
