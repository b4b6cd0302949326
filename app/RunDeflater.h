#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Raw deflate data (RFC 1951) made for pictures of maps: long runs of one
// colour between thin lines. It codes a byte either as a repeat of the byte
// before it (a run of one grey, white or black), of the byte three before
// it (a run of one colour in red, green and blue) or as itself, in a block
// of the fixed codes. Finding runs a word at a time, it is several times
// quicker than zlib's fastest level on a map; its files are about twice as
// large, and on noise at most an eighth larger than the bytes.
//
// A stream may be cut into stretches compressed apart, on several threads,
// and joined in order: every stretch but the last ends on a byte boundary
// with an empty stored block, as a zlib flush does. The caller adds the
// zlib header and the Adler-32 trailer (zlib's adler32_combine joins the
// stretches' sums).
class RunDeflater {
public:
    explicit RunDeflater(bool lastStretch);

    // Compresses the next bytes of the stretch; a run may reach back into
    // earlier calls.
    void Add(const std::uint8_t* bytes, std::size_t size);
    // Ends the stretch. Nothing may be added afterwards.
    void Finish();

    // The compressed bytes so far, for the caller to write out and clear.
    std::vector<std::uint8_t>& Output() { return m_out; }
    // Adler-32 of the bytes added, and how many there were.
    std::uint32_t Adler32() const;
    std::uint64_t BytesAdded() const { return m_total; }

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
    std::uint64_t m_total = 0;       // bytes added so far
    bool m_lastStretch;
    // Adler-32, whose sums over a run have a closed form; reduced modulo
    // 65521 after every run and often enough between.
    std::uint64_t m_sumA = 1;
    std::uint64_t m_sumB = 0;
    std::size_t m_unreduced = 0;
};
