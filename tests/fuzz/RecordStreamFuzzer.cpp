// The record stream against one reader from the front, with the chunk size,
// the map and the vector file from the input: whatever the chunks cut and
// wherever a chunk's guess about its first lines goes wrong, the stream
// gives the same headers, the same device points and the same end.
// Input: chunk size (2 bytes), flags (bit 0 plate, bit 1 borders shown,
// bit 2 leave the stream early), the item to leave at, home latitude and
// longitude and radius (1 byte each), then the vector file.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../RecordStreamReference.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"

namespace {

constexpr std::size_t kHeaderBytes = 7;
// Chunks up to the longest input the fuzzer makes, so that one chunk, a
// few and one a byte all come up.
constexpr int kMaxChunkBytes = 4096;
// A large device, so that points a little apart land on different pixels.
constexpr int kDeviceSide = 16384;

MapRequest RequestFrom(const std::uint8_t* bytes) {
    MapRequest request;
    request.mapType = (bytes[2] & 1) != 0 ? MapType::Plate : MapType::GreatCircle;
    request.continents = true;
    request.lakes = true;
    request.borders = (bytes[2] & 2) != 0;
    request.homeLatDeg = static_cast<std::int8_t>(bytes[4]) * 90.0 / 128;
    request.homeLonDeg = static_cast<std::int8_t>(bytes[5]) * 180.0 / 128;
    request.radiusKm = 100.0 + bytes[6] * 80.0;
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return 0;
    const std::int64_t chunkBytes = 1 + (data[0] | data[1] << 8) % kMaxChunkBytes;
    const bool leaveEarly = (data[2] & 4) != 0;
    const std::size_t leaveAt = data[3];
    const MapRequest request = RequestFrom(data);
    MapFrame frame;
    frame.SetupMapFrame(request, false, kDeviceSide, kDeviceSide, kDeviceSide, kDeviceSide);
    const PointMapper mapper(request, frame);
    const char* text = reinterpret_cast<const char*>(data + kHeaderBytes);
    const std::size_t textSize = size - kHeaderBytes;

    CVectorReader reference;
    reference.OpenMemory(text, textSize);
    const std::vector<RecordStream::Item> expected = ReadAsOneReader(
        reference, mapper, [&request](char letter) { return letter != 'B' || request.borders; });

    CVectorReader reader;
    reader.OpenMemory(text, textSize);
    RecordStream stream(
        reader, request, mapper, [] { return false; }, chunkBytes);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Left early, the stream must still end its workers promptly.
        if (leaveEarly && i == leaveAt) return 0;
        if (!SameItem(stream.Next(), expected[i])) std::abort();
    }
    // The end, or the failure, repeats.
    if (!SameItem(stream.Next(), expected.back())) std::abort();
    return 0;
}
