#include "export/PngWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <QIODevice>
#include <QImage>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "export/RunLengthDeflater.h"

namespace {

constexpr std::size_t kMaxPaletteColours = 256;
constexpr std::size_t kChunkBytes = 256 * 1024;

// One stretch of the image's deflate data, compressed on its own and
// joined to the others in order, with its Adler-32 checksum.
class DeflateStretch {
public:
    explicit DeflateStretch(bool last) : m_last(last), m_deflater(m_out) {}

    void Add(const std::uint8_t* bytes, std::size_t size) {
        m_adler = libdeflate_adler32(m_adler, bytes, size);
        m_total += size;
        m_deflater.Add(bytes, size);
    }
    void Finish() { m_deflater.Finish(m_last); }

    // The compressed bytes so far, for the caller to write out and clear.
    std::vector<std::uint8_t>& Output() { return m_out; }
    std::uint32_t Checksum() const { return m_adler; }
    std::uint64_t BytesAdded() const { return m_total; }

private:
    bool m_last;
    std::vector<std::uint8_t> m_out;
    RunLengthDeflater m_deflater;
    std::uint32_t m_adler = 1;  // Adler-32 of nothing
    std::uint64_t m_total = 0;
};

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool WriteChunk(QIODevice& out, const char* type, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> chunk;
    chunk.reserve(size + 12);
    AppendBigEndian(chunk, static_cast<std::uint32_t>(size));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data, data + size);
    const uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(size + 4));
    AppendBigEndian(chunk, static_cast<std::uint32_t>(crc));
    const auto bytes = static_cast<qint64>(chunk.size());
    return out.write(reinterpret_cast<const char*>(chunk.data()), bytes) == bytes;
}

// The image's colours when they are few enough for a palette.
bool FindPalette(const QImage& image, std::unordered_map<QRgb, std::uint8_t>& indexOf,
                 std::vector<QRgb>& palette) {
    QRgb last = 0;
    bool haveLast = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = line[x] | 0xff000000u;
            if (haveLast && colour == last) continue;
            last = colour;
            haveLast = true;
            if (indexOf.count(colour) != 0) continue;
            if (palette.size() == kMaxPaletteColours) return false;
            indexOf.emplace(colour, static_cast<std::uint8_t>(palette.size()));
            palette.push_back(colour);
        }
    }
    return true;
}

// Red, green and blue of four pixels: twelve bytes, in three words.
void PackFourRgb(const QRgb* pixels, std::uint8_t* bytes) {
    std::array<std::uint32_t, 4> rgb{};  // red, green, blue from the low byte up
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = qbswap(pixels[i]) >> 8;
    const std::array<std::uint32_t, 3> words = {qToLittleEndian(rgb[0] | rgb[1] << 24),
                                                qToLittleEndian(rgb[1] >> 8 | rgb[2] << 16),
                                                qToLittleEndian(rgb[2] >> 16 | rgb[3] << 8)};
    std::memcpy(bytes, words.data(), sizeof words);
}

#if defined(__x86_64__)
// Red, green and blue of four pixels at a time, by one byte shuffle (a
// pixel in memory is blue, green, red, alpha); how many pixels were done.
[[gnu::target("ssse3")]] int PackRgbShuffled(const QRgb* pixels, int width, std::uint8_t* rgb) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 4 <= width; x += 4, rgb += 12) {
        const __m128i packed =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)), order);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rgb), packed);
        const auto last = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
        std::memcpy(rgb + 8, &last, sizeof last);
    }
    return x;
}
#endif

// Red, green and blue of the first pixels of a row, four at a time; how
// many pixels were done.
int PackRgb(const QRgb* pixels, int width, std::uint8_t* rgb) {
#if defined(__x86_64__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) return PackRgbShuffled(pixels, width, rgb);
#endif
    int x = 0;
    for (; x + 4 <= width; x += 4, rgb += 12) PackFourRgb(pixels + x, rgb);
    return x;
}

// One row as PNG stores it: filter byte 0 (none), then palette indices
// (one bit each for two colours, else a byte) or red, green and blue.
void EncodeRow(const QRgb* line, int width, const std::unordered_map<QRgb, std::uint8_t>* indexOf,
               bool oneBit, std::vector<std::uint8_t>& row) {
    if (indexOf == nullptr) {
        // Written over in place: the row keeps its size from one to the next.
        row.resize(1 + 3 * static_cast<std::size_t>(width));
        row[0] = 0;
        int x = PackRgb(line, width, row.data() + 1);
        for (std::uint8_t* rgb = row.data() + 1 + 3 * x; x < width; ++x, rgb += 3) {
            rgb[0] = static_cast<std::uint8_t>(qRed(line[x]));
            rgb[1] = static_cast<std::uint8_t>(qGreen(line[x]));
            rgb[2] = static_cast<std::uint8_t>(qBlue(line[x]));
        }
        return;
    }
    row.clear();
    row.push_back(0);
    if (oneBit) {
        for (int x = 0; x < width; ++x) {
            if (x % 8 == 0) row.push_back(0);
            if (indexOf->at(line[x] | 0xff000000u) != 0)
                row.back() |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        return;
    }
    QRgb last = line[0] | 0xff000000u;
    std::uint8_t index = indexOf->at(last);
    for (int x = 0; x < width; ++x) {
        const QRgb colour = line[x] | 0xff000000u;
        if (colour != last) {
            last = colour;
            index = indexOf->at(colour);
        }
        row.push_back(index);
    }
}

using ColourIndex = std::unordered_map<QRgb, std::uint8_t>;

// Compresses rows `first` to `end` (exclusive) into `deflater`, handing its
// output to `drain` whenever a chunk's worth has gathered.
template <typename Drain>
bool CompressRows(const QImage& image, int first, int end, const ColourIndex* indexOf, bool oneBit,
                  DeflateStretch& deflater, Drain drain) {
    std::vector<std::uint8_t> row;
    for (int y = first; y < end; ++y) {
        EncodeRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(), indexOf,
                  oneBit, row);
        deflater.Add(row.data(), row.size());
        if (deflater.Output().size() >= kChunkBytes && !drain(deflater.Output())) return false;
    }
    deflater.Finish();
    return drain(deflater.Output());
}

// The zlib stream of the rows in IDAT chunks. The lower half of the image
// is compressed on a second thread while the upper half is written.
bool WriteImageData(const QImage& image, const ColourIndex* indexOf, bool oneBit, QIODevice& out) {
    auto writeChunk = [&out](std::vector<std::uint8_t>& bytes) {
        const bool written = WriteChunk(out, "IDAT", bytes.data(), bytes.size());
        bytes.clear();
        return written;
    };
    const int middle = image.height() / 2;
    DeflateStretch lower(true);
    // Its output is kept until the upper half is out: nothing in it can fail.
    std::jthread lowerThread([&] {
        CompressRows(image, middle, image.height(), indexOf, oneBit, lower,
                     [](std::vector<std::uint8_t>&) { return true; });
    });

    std::vector<std::uint8_t> zlibHeader = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    DeflateStretch upper(false);
    if (!writeChunk(zlibHeader) ||
        !CompressRows(image, 0, middle, indexOf, oneBit, upper, writeChunk)) {
        return false;
    }
    lowerThread.join();
    const auto adler = static_cast<std::uint32_t>(adler32_combine64(
        upper.Checksum(), lower.Checksum(), static_cast<z_off64_t>(lower.BytesAdded())));
    AppendBigEndian(lower.Output(), adler);
    return writeChunk(lower.Output());
}

}  // namespace

bool WritePng(const QImage& source, QIODevice& out) {
    const QImage image =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;
    std::unordered_map<QRgb, std::uint8_t> indexOf;
    std::vector<QRgb> palette;
    const bool indexed = FindPalette(image, indexOf, palette);
    const bool oneBit = indexed && palette.size() <= 2;  // a black-and-white device's picture

    static constexpr std::array<char, 8> kSignature = {'\x89', 'P',  'N',    'G',
                                                       '\r',   '\n', '\x1a', '\n'};
    if (out.write(kSignature.data(), kSignature.size()) != kSignature.size()) return false;
    std::vector<std::uint8_t> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width()));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height()));
    // Bit depth, palette (3) or true colour (2), deflate, no filter, not interlaced.
    header.insert(header.end(), {static_cast<std::uint8_t>(oneBit ? 1 : 8),
                                 static_cast<std::uint8_t>(indexed ? 3 : 2), 0, 0, 0});
    if (!WriteChunk(out, "IHDR", header.data(), header.size())) return false;
    if (indexed) {
        std::vector<std::uint8_t> colours;
        for (QRgb colour : palette) {
            colours.insert(colours.end(), {static_cast<std::uint8_t>(qRed(colour)),
                                           static_cast<std::uint8_t>(qGreen(colour)),
                                           static_cast<std::uint8_t>(qBlue(colour))});
        }
        if (!WriteChunk(out, "PLTE", colours.data(), colours.size())) return false;
    }
    return WriteImageData(image, indexed ? &indexOf : nullptr, oneBit, out) &&
           WriteChunk(out, "IEND", nullptr, 0);
}
