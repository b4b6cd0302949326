#include "app/RunDeflater.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kMaxRun = 258;  // the longest match deflate can code
constexpr std::size_t kMinRun = 3;
constexpr std::uint64_t kAdlerModulus = 65521;
// Bytes summed one by one before the Adler sums are reduced; far below
// what would overflow 64 bits, even after a run of kMaxRun.
constexpr std::size_t kMaxUnreduced = 1 << 16;

struct Code {
    std::uint32_t bits;  // ready to go out least significant bit first
    int count;
};

// Huffman codes are sent most significant bit first.
std::uint32_t Reversed(std::uint32_t code, int count) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed |= ((code >> i) & 1u) << (count - 1 - i);
    return reversed;
}

// The fixed literal/length code of RFC 1951, 3.2.6.
Code FixedCode(int symbol) {
    if (symbol < 144) return {Reversed(0x30u + static_cast<std::uint32_t>(symbol), 8), 8};
    if (symbol < 256) return {Reversed(0x190u + static_cast<std::uint32_t>(symbol - 144), 9), 9};
    if (symbol < 280) return {Reversed(static_cast<std::uint32_t>(symbol - 256), 7), 7};
    return {Reversed(0xc0u + static_cast<std::uint32_t>(symbol - 280), 8), 8};
}

struct Tables {
    std::array<Code, 256> literal;
    std::array<Code, kMaxRun + 1> length;  // length symbol and its extra bits

    Tables() {
        for (int value = 0; value < 256; ++value) literal[static_cast<std::size_t>(value)] = FixedCode(value);
        static constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (std::size_t run = kMinRun; run <= kMaxRun; ++run) {
            int index = 28;
            while (kBase[index] > static_cast<int>(run)) --index;
            const Code symbol = FixedCode(257 + index);
            const auto extra = static_cast<std::uint32_t>(static_cast<int>(run) - kBase[index]);
            length[run] = {symbol.bits | extra << symbol.count, symbol.count + kExtra[index]};
        }
    }
};

const Tables& FixedTables() {
    static const Tables tables;
    return tables;
}

// Distance codes 0 (one back) and 2 (three back), five bits each.
std::uint32_t DistanceBits(int distance) { return Reversed(static_cast<std::uint32_t>(distance - 1), 5); }

// How many bytes from `from` on repeat `value`, up to `limit`, a word at a time.
std::size_t RepeatsOf(std::uint8_t value, const std::uint8_t* bytes, std::size_t from, std::size_t limit) {
    const std::uint64_t pattern = value * 0x0101010101010101ull;
    std::size_t at = from;
    for (std::uint64_t word; at + 8 <= limit; at += 8) {
        std::memcpy(&word, bytes + at, 8);
        if (word != pattern) break;
    }
    while (at < limit && bytes[at] == value) ++at;
    return at - from;
}

}  // namespace

RunDeflater::RunDeflater(bool lastStretch) : m_lastStretch(lastStretch) {
    PutBits(lastStretch ? 0b011 : 0b010, 3);  // a block of fixed codes, final in the last stretch
}

void RunDeflater::PutBits(std::uint32_t bits, int count) {
    m_bitBuffer |= static_cast<std::uint64_t>(bits) << m_bitCount;
    m_bitCount += count;
    if (m_bitCount < 32) return;
    const std::size_t end = m_out.size();
    m_out.resize(end + 4);
    for (int i = 0; i < 4; ++i) m_out[end + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m_bitBuffer >> (8 * i));
    m_bitBuffer >>= 32;
    m_bitCount -= 32;
}

void RunDeflater::PutLiteral(std::uint8_t value) {
    const Code code = FixedTables().literal[value];
    PutBits(code.bits, code.count);
    SumBytes(&value, 1);
}

void RunDeflater::PutRun(std::size_t length, int distance) {
    const Code code = FixedTables().length[length];
    PutBits(code.bits | DistanceBits(distance) << code.count, code.count + 5);
}

void RunDeflater::SumRepeats(std::uint8_t value, std::size_t count) {
    m_sumB += count * m_sumA + value * (count * (count + 1) / 2);
    m_sumA += count * value;
    ReduceSums();
}

void RunDeflater::SumBytes(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        m_sumA += bytes[i];
        m_sumB += m_sumA;
    }
    m_unreduced += count;
    if (m_unreduced >= kMaxUnreduced) ReduceSums();
}

void RunDeflater::ReduceSums() {
    m_sumA %= kAdlerModulus;
    m_sumB %= kAdlerModulus;
    m_unreduced = 0;
}

void RunDeflater::Add(const std::uint8_t* bytes, std::size_t size) {
    // Byte `at - back` of the stream, reaching into earlier calls.
    auto before = [&](std::size_t at, std::size_t back) {
        return at >= back ? bytes[at - back] : m_history[3 + at - back];
    };
    std::size_t at = 0;
    while (at < size) {
        const std::size_t limit = std::min(size, at + kMaxRun);
        const std::uint64_t seen = m_total + at;
        std::size_t run = seen >= 1 ? RepeatsOf(before(at, 1), bytes, at, limit) : 0;
        int distance = 1;
        if (run < kMinRun && seen >= 3) {
            run = 0;
            while (at + run < limit && bytes[at + run] == before(at + run, 3)) ++run;
            distance = 3;
        }
        if (run >= kMinRun) {
            PutRun(run, distance);
            if (distance == 1) {
                SumRepeats(bytes[at], run);
            } else {
                SumBytes(bytes + at, run);
            }
            at += run;
        } else {
            PutLiteral(bytes[at++]);
        }
    }
    for (std::size_t i = 0; i < size && i < 3; ++i) {
        std::memmove(m_history, m_history + 1, 2);
        m_history[2] = bytes[size - std::min<std::size_t>(size, 3) + i];
    }
    m_total += size;
}

void RunDeflater::Finish() {
    PutBits(0, 7);  // end of block
    if (!m_lastStretch) PutBits(0b000, 3);  // an empty stored block, to reach a byte boundary
    for (; m_bitCount > 0; m_bitCount -= 8, m_bitBuffer >>= 8) m_out.push_back(static_cast<std::uint8_t>(m_bitBuffer));
    m_bitCount = 0;
    if (!m_lastStretch) m_out.insert(m_out.end(), {0x00, 0x00, 0xff, 0xff});  // its length, 0
}

std::uint32_t RunDeflater::Adler32() const {
    return static_cast<std::uint32_t>((m_sumB % kAdlerModulus) << 16 | (m_sumA % kAdlerModulus));
}
