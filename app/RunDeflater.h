#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A zlib stream (RFC 1950 and 1951) made for pictures of maps: long runs of
// one colour between thin lines. It codes a byte either as a repeat of the
// byte before it (a run of one grey, white or black), of the byte three
// before it (a run of one colour in red, green and blue) or as itself, in a
// single block of the fixed codes. Finding runs a word at a time, it is many
// times quicker than zlib's fastest level on a map and little larger; on
// noise it is no worse than storing the bytes.
class RunDeflater {
public:
    RunDeflater();

    // Compresses the next bytes of the stream; a run may reach back into
    // earlier calls.
    void Add(const std::uint8_t* bytes, std::size_t size);
    // Ends the stream. Nothing may be added afterwards.
    void Finish();

    // The compressed bytes so far, for the caller to write out and clear.
    std::vector<std::uint8_t>& Output() { return m_out; }

private:
    void PutBits(std::uint32_t bits, int count);
    void PutLiteral(std::uint8_t value);
    void PutRun(std::size_t length, int distance);
    void SumBytes(const std::uint8_t* bytes, std::size_t count);
    void SumRepeats(std::uint8_t value, std::size_t count);
    void ReduceSums();

    std::vector<std::uint8_t> m_out;
    std::uint64_t m_bitBuffer = 0;
    int m_bitCount = 0;
    std::uint8_t m_history[3] = {};  // the last three bytes added
    std::size_t m_total = 0;         // bytes added so far
    // Adler-32, whose sums over a run have a closed form; reduced modulo
    // 65521 after every run and often enough between.
    std::uint64_t m_sumA = 1;
    std::uint64_t m_sumB = 0;
    std::size_t m_unreduced = 0;
};
