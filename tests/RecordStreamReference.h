#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/PointMapper.h"
#include "render/RecordStream.h"
#include "vector/VectorReader.h"

// What one reader reading the file from the front gives: the shown records'
// headers and their points mapped one at a time, then the end or the
// failure. The record stream must give the same, however it cuts the file.
inline std::vector<RecordStream::Item> ReadAsOneReader(CVectorReader& reader,
                                                       const PointMapper& mapper,
                                                       const std::function<bool(char)>& shown) {
    using Kind = RecordStream::Kind;
    std::vector<RecordStream::Item> items;
    std::int32_t number, count;
    char letter;
    while (reader.ReadHeader(number, letter, count)) {
        if (!shown(letter)) {
            // A hidden record that fails ends the data as the next header would.
            reader.SkipPoints(count);
            continue;
        }
        items.push_back({Kind::Header, letter, count, {}});
        for (std::int32_t i = 0; i < count; ++i) {
            double lon, lat;
            if (!reader.ReadPoint(lon, lat)) {
                items.push_back({Kind::Failure, 0, 0, {}});
                return items;
            }
            RecordStream::Item point{Kind::Point, 0, 0, {}};
            mapper.Map(lon, lat, point.device.x, point.device.y);
            items.push_back(point);
        }
    }
    items.push_back({Kind::End, 0, 0, {}});
    return items;
}

// Whether two items say the same: the fields that matter for their kind.
inline bool SameItem(const RecordStream::Item& a, const RecordStream::Item& b) {
    using Kind = RecordStream::Kind;
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::Header) return a.codeLetter == b.codeLetter && a.count == b.count;
    if (a.kind == Kind::Point) return a.device.x == b.device.x && a.device.y == b.device.y;
    return true;
}
