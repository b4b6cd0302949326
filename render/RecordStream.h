#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/PointMapper.h"
#include "vector/VectorReader.h"

// Reads the vector file ahead of the drawing pass on two worker threads:
// the records the request shows, with their points as device points, and
// the end or the read failure exactly where a single reader meets it.
//
// The file is cut into chunks of `chunkBytes`. A worker parses a chunk from
// the first line in it that looks like a record header, up to the first
// header at or past the chunk's end, and maps its points; the two workers
// take the chunks in turn, so both cores parse and map while the drawing
// thread draws. A chunk is used only where the chunk before it stopped
// exactly at its first header; anywhere else (a file written in an unusual
// layout) the rest of the file is read by one worker from where the chunk
// before stopped. The items are therefore those of one reader reading the
// file from the front.
//
// Memory stays within a few blocks per chunk and a few chunks, whatever the
// size of the file or of a record, and a pass told to stop ends promptly
// even while a worker skips a record of billions of points.
class RecordStream {
public:
    enum class Kind : std::uint8_t { Header, Point, Failure, End };
    struct DeviceXY {
        int x;
        int y;
    };
    struct Item {
        Kind kind;
        char codeLetter;     // Header
        std::int32_t count;  // Header
        DeviceXY device;     // Point
    };

    static constexpr std::int64_t kChunkBytes = 1 << 20;

    // `shouldStop` is asked on the drawing thread while it waits for a
    // worker; when it says so, Next gives End. The reader is read from its
    // beginning.
    RecordStream(CVectorReader& reader, const MapRequest& request, const PointMapper& mapper,
                 std::function<bool()> shouldStop, std::int64_t chunkBytes = kChunkBytes);
    ~RecordStream();  // stops the workers and waits for them
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    // The next item; End and Failure repeat once reached. The reference
    // holds until the next call.
    const Item& Next();

private:
    using Block = std::vector<Item>;
    static constexpr std::int64_t kNoOffset = -1;
    static constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

    // A stretch of the file and what its worker made of it. The worker
    // writes the fields below `searched` under the stream's lock.
    struct Chunk {
        Chunk(std::int64_t beginAt, std::int64_t limitAt, bool searchedFrom)
            : begin(beginAt), limit(limitAt), searched(searchedFrom) {}
        std::int64_t begin;
        std::int64_t limit;  // a header at or past this byte belongs to the next chunk
        bool searched;       // starts at the first header-like line, else at `begin`
        bool started = false;
        std::int64_t start = kNoOffset;  // its first header, once started; none: empty
        bool finished = false;
        std::int64_t stoppedAt = kNoOffset;  // the header it left to the next chunk
        std::deque<std::unique_ptr<Block>> ready;
    };
    // A worker's block being filled, with the points still to be mapped.
    struct Filling {
        std::unique_ptr<Block> block;
        std::vector<double> longitudes;
        std::vector<double> latitudes;
        std::vector<int> xs;
        std::vector<int> ys;
    };

    void StartWorkers(std::vector<std::unique_ptr<Chunk>> chunks, int workerCount);
    void StopWorkers();
    void Work(CVectorReader& reader);
    Chunk* TakeChunk();
    void ProduceChunk(CVectorReader& reader, Chunk& chunk);
    bool Emit(Chunk& chunk, Filling& filling, Item item, double longitude = 0, double latitude = 0);
    bool Publish(Chunk& chunk, Filling& filling);
    void SkipRecord(CVectorReader& reader, std::int32_t count);
    std::unique_ptr<Block> TakeFreeBlock();
    bool MoveToNextChunk(std::unique_lock<std::mutex>& lock);
    bool WaitForDrawingChunk(std::unique_lock<std::mutex>& lock);
    const Item& Finish();

    CVectorReader& m_reader;
    CVectorReader m_secondReader;
    bool m_haveSecondReader;
    const MapRequest& m_request;
    const PointMapper& m_mapper;
    std::function<bool()> m_shouldStop;
    std::atomic<bool> m_stopping = false;  // m_stop, read without the lock

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::size_t m_nextChunk = 0;     // the next chunk a worker takes
    std::size_t m_drawingChunk = 0;  // the chunk the drawing thread reads
    std::vector<std::unique_ptr<Block>> m_free;
    bool m_stop = false;
    std::vector<std::thread> m_workers;

    std::unique_ptr<Block> m_current;  // drawing thread's block
    std::size_t m_next = 0;
    Item m_last{Kind::End, 0, 0, {}};
    bool m_finished = false;  // End or Failure was handed out
};
