#include "export/RunLengthDeflater.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace {

constexpr std::uint16_t kEndOfBlock = 256;
constexpr std::size_t kMinCopy = 3;
constexpr std::size_t kMaxCopy = 258;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;
constexpr std::size_t kCodeLengthCodes = 19;
// The order in which a block's header gives the code lengths' code lengths.
constexpr std::array<std::uint8_t, kCodeLengthCodes> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The code of a copy's length (257 + index) and the extra bits after it.
struct LengthCode {
    std::uint8_t index;
    std::uint8_t extraBits;
    std::uint8_t extraValue;
};

constexpr std::array<LengthCode, kMaxCopy + 1> MakeLengthCodes() {
    constexpr std::array<int, 29> base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr std::array<int, 29> extraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<LengthCode, kMaxCopy + 1> codes{};
    for (std::size_t index = 0; index < base.size(); ++index) {
        const int span = index + 1 == base.size() ? 1 : base[index + 1] - base[index];
        for (int length = base[index]; length < base[index] + span; ++length) {
            codes[static_cast<std::size_t>(length)] = {
                static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(extraBits[index]),
                static_cast<std::uint8_t>(length - base[index])};
        }
    }
    return codes;
}

constexpr std::array<LengthCode, kMaxCopy + 1> kLengthCodes = MakeLengthCodes();

// Huffman code lengths for the frequencies, none over `maxBits`. Unused
// symbols get none, but at least two symbols get a code: decoders want a
// complete code. Where the lengths come out too long, the frequencies are
// flattened and the code made again.
std::vector<std::uint8_t> CodeLengths(const std::uint32_t* frequencies, std::size_t count,
                                      int maxBits) {
    std::vector<std::uint32_t> weights(frequencies, frequencies + count);
    auto used =
        std::count_if(weights.begin(), weights.end(), [](std::uint32_t w) { return w > 0; });
    for (std::size_t symbol = 0; symbol < count && used < 2; ++symbol) {
        if (weights[symbol] == 0) {
            weights[symbol] = 1;
            ++used;
        }
    }
    std::vector<std::uint8_t> lengths(count, 0);
    for (;;) {
        std::vector<std::size_t> leaves;
        for (std::size_t symbol = 0; symbol < count; ++symbol) {
            if (weights[symbol] > 0) leaves.push_back(symbol);
        }
        std::stable_sort(leaves.begin(), leaves.end(),
                         [&](std::size_t a, std::size_t b) { return weights[a] < weights[b]; });
        // Nodes 0..leaves-1 are the leaves, in order of weight; the merged
        // nodes follow in the order made, which is also of weight.
        const std::size_t leafCount = leaves.size();
        std::vector<std::uint64_t> nodeWeight(2 * leafCount - 1);
        std::vector<std::size_t> parent(2 * leafCount - 1, 0);
        for (std::size_t i = 0; i < leafCount; ++i) nodeWeight[i] = weights[leaves[i]];
        std::size_t nextLeaf = 0;
        std::size_t nextMerged = leafCount;
        const auto takeLightest = [&](std::size_t made) {
            if (nextLeaf < leafCount &&
                (nextMerged == made || nodeWeight[nextLeaf] <= nodeWeight[nextMerged])) {
                return nextLeaf++;
            }
            return nextMerged++;
        };
        for (std::size_t made = leafCount; made < 2 * leafCount - 1; ++made) {
            const std::size_t first = takeLightest(made);
            const std::size_t second = takeLightest(made);
            nodeWeight[made] = nodeWeight[first] + nodeWeight[second];
            parent[first] = parent[second] = made;
        }
        std::vector<int> depth(2 * leafCount - 1, 0);
        int deepest = 0;
        for (std::size_t node = 2 * leafCount - 1; node-- > 0;) {
            if (node + 1 < 2 * leafCount - 1) depth[node] = depth[parent[node]] + 1;
            if (node < leafCount) deepest = std::max(deepest, depth[node]);
        }
        if (deepest <= maxBits) {
            for (std::size_t i = 0; i < leafCount; ++i)
                lengths[leaves[i]] = static_cast<std::uint8_t>(depth[i]);
            return lengths;
        }
        for (std::uint32_t& weight : weights) {
            if (weight > 0) weight = weight / 2 + 1;
        }
    }
}

// The canonical codes of the lengths, their bits reversed: deflate sends a
// Huffman code from its first bit, into a stream filled from the low bit.
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
    std::array<std::uint16_t, kMaxCodeBits + 2> next{};
    std::array<std::uint16_t, kMaxCodeBits + 1> perLength{};
    for (const std::uint8_t length : lengths) ++perLength[length];
    perLength[0] = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits)
        next[bits + 1] = static_cast<std::uint16_t>((next[bits] + perLength[bits]) << 1);
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const int length = lengths[symbol];
        if (length == 0) continue;
        const unsigned code = next[length]++;
        unsigned reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((code >> bit) & 1u) << (length - 1 - bit);
        codes[symbol] = static_cast<std::uint16_t>(reversed);
    }
    return codes;
}

// One step of the code lengths as the block's header gives them: a length,
// or a repeat (16: the last length 3-6 times, 17: zero 3-10 times, 18:
// zero 11-138 times) with its count in extra bits.
struct LengthStep {
    std::uint8_t symbol;
    std::uint8_t extraValue;
    std::uint8_t extraBits;
};

std::vector<LengthStep> LengthSteps(const std::vector<std::uint8_t>& lengths) {
    std::vector<LengthStep> steps;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t length = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length) ++run;
        i += run;
        if (length == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                steps.push_back(
                    {18, static_cast<std::uint8_t>(std::min<std::size_t>(run, 138) - 11), 7});
            if (run >= 3) {
                steps.push_back({17, static_cast<std::uint8_t>(run - 3), 3});
                run = 0;
            }
        } else {
            steps.push_back({length, 0, 0});
            --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6))
                steps.push_back(
                    {16, static_cast<std::uint8_t>(std::min<std::size_t>(run, 6) - 3), 2});
        }
        for (; run > 0; --run) steps.push_back({length, 0, 0});
    }
    return steps;
}

// The first place at or after `from` whose byte is not `byte`, or `size`;
// eight bytes at a time.
std::size_t RunEnd(const std::uint8_t* bytes, std::size_t from, std::size_t size,
                   std::uint8_t byte) {
    const std::uint64_t pattern = 0x0101010101010101u * byte;
    for (; from + 8 <= size; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + from, sizeof word);
        if (word == pattern) continue;
        // The first differing byte is the lowest on little-endian machines,
        // the highest elsewhere.
        const std::uint64_t differ = word ^ pattern;
        const int bits = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                    : std::countl_zero(differ);
        return from + static_cast<std::size_t>(bits / 8);
    }
    while (from < size && bytes[from] == byte) ++from;
    return from;
}

}  // namespace

// Bits from the low bit of each byte up, into the coder's scratch room
// and then onto the end of its output.
class RunLengthDeflater::BitWriter {
public:
    BitWriter(std::uint8_t* room, std::uint64_t bits, int count)
        : m_room(room), m_next(room), m_bits(bits), m_count(count) {}

    // At most 32 bits at once.
    void Put(std::uint32_t bits, int count) {
        m_bits |= static_cast<std::uint64_t>(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            for (int i = 0; i < 4; ++i) m_next[i] = static_cast<std::uint8_t>(m_bits >> (8 * i));
            m_next += 4;
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    void AlignToByte() {
        for (; m_count > 0; m_count -= 8) {
            *m_next++ = static_cast<std::uint8_t>(m_bits);
            m_bits >>= 8;
        }
        m_count = 0;
        m_bits = 0;
    }
    void PutBytes(std::initializer_list<std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) *m_next++ = byte;
    }
    // Appends the whole bytes to `out`; the bits of a byte begun stay.
    void Finish(std::vector<std::uint8_t>& out, std::uint64_t& bits, int& count) {
        out.insert(out.end(), m_room, m_next);
        bits = m_bits;
        count = m_count;
    }

private:
    std::uint8_t* m_room;
    std::uint8_t* m_next;
    std::uint64_t m_bits;
    int m_count;
};

RunLengthDeflater::RunLengthDeflater(std::vector<std::uint8_t>& out)
    : m_out(out), m_symbols(kBlockSymbols), m_room(new std::uint8_t[kRoomBytes]) {}

void RunLengthDeflater::Add(const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
        if (bytes[i] != m_runByte) {
            if (m_runLength > 0) EndRun();
            m_runByte = bytes[i++];
            AddLiteral(m_runByte);
            continue;
        }
        const std::size_t end = RunEnd(bytes, i, size, static_cast<std::uint8_t>(m_runByte));
        AddRunBytes(end - i);
        i = end;
    }
}

// A copy of the longest length goes out at once: a longer run only adds
// copies after it.
void RunLengthDeflater::AddRunBytes(std::size_t count) {
    m_runLength += count;
    for (; m_runLength >= kMaxCopy; m_runLength -= kMaxCopy) AddCopy(kMaxCopy);
}

void RunLengthDeflater::EndRun() {
    if (m_runLength >= kMinCopy) {
        AddCopy(m_runLength);
    } else {
        for (std::size_t i = 0; i < m_runLength; ++i) AddLiteral(m_runByte);
    }
    m_runLength = 0;
}

inline void RunLengthDeflater::AddLiteral(int byte) {
    ++m_frequencies[static_cast<std::size_t>(byte)];
    AddSymbol(static_cast<std::uint16_t>(byte));
}

inline void RunLengthDeflater::AddCopy(std::size_t length) {
    ++m_frequencies[257 + kLengthCodes[length].index];
    AddSymbol(static_cast<std::uint16_t>(256 + length));
}

inline void RunLengthDeflater::AddSymbol(std::uint16_t symbol) {
    m_symbols[m_symbolCount++] = symbol;
    if (m_symbolCount == kBlockSymbols) WriteBlock(false);
}

void RunLengthDeflater::Finish(bool last) {
    EndRun();
    const bool finalWritten = last && m_symbolCount > 0;
    if (m_symbolCount > 0) WriteBlock(last);
    BitWriter bits(m_room.get(), m_pendingBits, m_pendingBitCount);
    if (last && !finalWritten) {
        bits.Put(1 | 1 << 1, 3);  // final, fixed codes: the end of block alone, seven zero bits
        bits.Put(0, 7);
    } else if (!last) {
        bits.Put(0, 3);  // an empty stored block
    }
    bits.AlignToByte();
    if (!last) bits.PutBytes({0x00, 0x00, 0xff, 0xff});
    bits.Finish(m_out, m_pendingBits, m_pendingBitCount);
}

// Every copy is at distance 1, distance code 0; a second code of one bit
// keeps the distance code complete.
constexpr std::array<std::uint8_t, 2> kDistanceLengths = {1, 1};

void RunLengthDeflater::WriteBlock(bool last) {
    m_frequencies[kEndOfBlock] = 1;
    const std::vector<std::uint8_t> lengths =
        CodeLengths(m_frequencies.data(), m_frequencies.size(), kMaxCodeBits);
    const std::vector<std::uint16_t> codes = CanonicalCodes(lengths);
    std::size_t literalCount = kLiteralLengthCodes;
    while (literalCount > 257 && lengths[literalCount - 1] == 0) --literalCount;

    BitWriter bits(m_room.get(), m_pendingBits, m_pendingBitCount);
    WriteBlockHeader(bits, last, lengths, literalCount);
    for (std::size_t i = 0; i < m_symbolCount; ++i) {
        const std::uint16_t symbol = m_symbols[i];
        if (symbol < 256) {
            bits.Put(codes[symbol], lengths[symbol]);
            continue;
        }
        const LengthCode length = kLengthCodes[symbol - 256];
        const std::size_t code = 257 + length.index;
        // Then distance code 0, the bit 0.
        bits.Put(codes[code] | static_cast<std::uint32_t>(length.extraValue) << lengths[code],
                 lengths[code] + length.extraBits + kDistanceLengths[0]);
    }
    bits.Put(codes[kEndOfBlock], lengths[kEndOfBlock]);
    bits.Finish(m_out, m_pendingBits, m_pendingBitCount);
    m_symbolCount = 0;
    m_frequencies.fill(0);
}

void RunLengthDeflater::WriteBlockHeader(BitWriter& bits, bool last,
                                         const std::vector<std::uint8_t>& lengths,
                                         std::size_t literalCount) const {
    std::vector<std::uint8_t> allLengths(
        lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(literalCount));
    allLengths.insert(allLengths.end(), kDistanceLengths.begin(), kDistanceLengths.end());
    const std::vector<LengthStep> steps = LengthSteps(allLengths);
    std::array<std::uint32_t, kCodeLengthCodes> stepFrequencies{};
    for (const LengthStep& step : steps) ++stepFrequencies[step.symbol];
    const std::vector<std::uint8_t> stepLengths =
        CodeLengths(stepFrequencies.data(), stepFrequencies.size(), kMaxCodeLengthBits);
    const std::vector<std::uint16_t> stepCodes = CanonicalCodes(stepLengths);
    std::size_t stepLengthCount = kCodeLengthCodes;
    while (stepLengthCount > 4 && stepLengths[kCodeLengthOrder[stepLengthCount - 1]] == 0)
        --stepLengthCount;

    bits.Put((last ? 1u : 0u) | 2u << 1, 3);  // dynamic codes
    bits.Put(static_cast<std::uint32_t>(literalCount - 257), 5);
    bits.Put(static_cast<std::uint32_t>(kDistanceLengths.size() - 1), 5);
    bits.Put(static_cast<std::uint32_t>(stepLengthCount - 4), 4);
    for (std::size_t i = 0; i < stepLengthCount; ++i) bits.Put(stepLengths[kCodeLengthOrder[i]], 3);
    for (const LengthStep& step : steps) {
        bits.Put(stepCodes[step.symbol], stepLengths[step.symbol]);
        bits.Put(step.extraValue, step.extraBits);
    }
}
