#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/PointMapper.h"

class CVectorReader;

// Reads the vector file on a worker thread ahead of the drawing pass: the
// records the request shows, with their points, and the end or the read
// failure exactly where the reader meets it. The worker maps most of every
// block of points to device points and leaves the rest to the drawing
// thread, so that both cores read, map and draw at once. Memory
// stays within a few blocks, whatever the size of the file or of a record,
// and a pass told to stop ends promptly even while the worker skips a
// record of billions of points.
class RecordStream {
public:
    enum class Kind : std::uint8_t { Header, RawPoint, DevicePoint, Failure, End };
    struct LonLat {
        double longitude;  // degrees, as read
        double latitude;
    };
    struct DeviceXY {
        int x;
        int y;
    };
    struct Item {
        Kind kind;
        char codeLetter;     // Header
        std::int32_t count;  // Header
        union {
            LonLat raw;       // RawPoint
            DeviceXY device;  // DevicePoint
        };
    };

    // `shouldStop` is asked on the drawing thread while it waits for the
    // worker; when it says so, Next gives End.
    RecordStream(CVectorReader& reader, const MapRequest& request, const PointMapper& mapper,
                 std::function<bool()> shouldStop);
    ~RecordStream();  // stops the worker and waits for it
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    // The next item; End and Failure repeat once reached. The reference
    // holds until the next call.
    const Item& Next();
    // A point item as a device point.
    void DevicePoint(const Item& item, int& x, int& y) const;

private:
    using Block = std::vector<Item>;

    void Produce();
    void SkipRecord(std::int32_t count);
    void Publish(std::unique_ptr<Block> block);
    std::unique_ptr<Block> TakeFreeBlock();

    CVectorReader& m_reader;
    const MapRequest& m_request;
    const PointMapper& m_mapper;
    std::function<bool()> m_shouldStop;
    std::atomic<bool> m_stopping = false;  // m_stop, read without the lock

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Block>> m_ready;
    std::vector<std::unique_ptr<Block>> m_free;
    bool m_stop = false;

    std::unique_ptr<Block> m_current;  // drawing thread's block
    std::size_t m_next = 0;
    Item m_last{Kind::End, 0, 0, {}};
    bool m_finished = false;  // End or Failure was handed out
    std::thread m_worker;
};
