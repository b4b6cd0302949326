#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A raw deflate coder (RFC 1951) that looks only for runs of one byte, as
// zlib's Z_RLE strategy does: each byte that differs from the one before is
// a literal, and the rest of its run are copies of the byte before (length
// 3 to 258, distance 1). Each block gets Huffman codes made for it. Runs are
// found a word at a time, which is where zlib spends its time on a map's
// long runs of white; the files are about as small as zlib's.
//
// Coders of consecutive stretches of data can run on their own threads and
// have their output joined in order: every stretch but the last ends on a
// byte boundary with an empty stored block, as a zlib sync flush does.
class RunLengthDeflater {
public:
    // The coded bytes are appended to `out` as they are made.
    explicit RunLengthDeflater(std::vector<std::uint8_t>& out);

    void Add(const std::uint8_t* bytes, std::size_t size);
    // Codes what is left; `last`: the final block, else the byte-aligning
    // empty stored block.
    void Finish(bool last);

private:
    static constexpr std::size_t kLiteralLengthCodes = 286;
    static constexpr std::size_t kBlockSymbols = 32768;
    // A block's bytes: at most 15 bits a code, 5 extra bits and 1 of
    // distance a symbol, and a header of well under a kilobyte.
    static constexpr std::size_t kRoomBytes = kBlockSymbols * 3 + 1024;

    class BitWriter;

    void AddRunBytes(std::size_t count);
    void EndRun();
    void AddLiteral(int byte);
    void AddCopy(std::size_t length);
    void AddSymbol(std::uint16_t symbol);
    void WriteBlock(bool last);
    void WriteBlockHeader(BitWriter& bits, bool last, const std::vector<std::uint8_t>& lengths,
                          std::size_t literalCount) const;

    std::vector<std::uint8_t>& m_out;
    // A literal is its byte; a copy of the byte before is 256 + its length.
    std::vector<std::uint16_t> m_symbols;
    std::size_t m_symbolCount = 0;
    std::array<std::uint32_t, kLiteralLengthCodes> m_frequencies{};
    int m_runByte = -1;           // the byte the run is of; none at the start
    std::size_t m_runLength = 0;  // the run's bytes after its literal, not yet coded
    // Where a block is coded before it joins the output: left as it comes
    // (not zeroed), and only its first pages touched for a small block.
    std::unique_ptr<std::uint8_t[]> m_room;
    // Bits of the last byte begun, which the next block goes on filling.
    std::uint64_t m_pendingBits = 0;
    int m_pendingBitCount = 0;
};
