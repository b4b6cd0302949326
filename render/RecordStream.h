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
// The file is cut into chunks of `chunkBytes`, and the two workers take the
// chunks in turn, so both cores parse and map while the drawing thread
// draws. A chunk is read from the first token of a line at or after its
// first byte to the same place in the next chunk, where the reader of the
// chunk before hands over: between records, or inside one with so many of
// its points to come. Its worker, not knowing that, reads the lines before
// the first one that looks like a record header as points of a record
// begun earlier. The drawing thread takes those points where the record
// handed over to it had exactly so many to come and shows them if that
// record is shown; anywhere else (a file laid out in an unusual way) one
// worker reads the rest of the file from the place of hand-over, in the
// record it was in. A chunk in which no line starts (inside one long line)
// is passed over. The items are therefore those of one reader reading the
// file from the front.
//
// Memory stays within what a few chunks' bytes can hold, whatever the size
// of the file or of a record, and a pass told to stop ends promptly even
// while a worker skips a record of billions of points.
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

    static constexpr std::int64_t kChunkBytes = 512 * 1024;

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
    const Item& Next() {
        // Most items are headers and points of the block at hand: taken
        // from it without a call.
        if (!m_finished && m_current && m_next < m_current->size() && m_pointsToDrop == 0) {
            const Item& item = (*m_current)[m_next];
            if (item.kind == Kind::Point || item.kind == Kind::Header) {
                ++m_next;
                return item;
            }
        }
        return NextFromStream();
    }

private:
    using Block = std::vector<Item>;
    static constexpr std::int64_t kNoOffset = -1;
    static constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int32_t kMaxPoints = std::numeric_limits<std::int32_t>::max();

    // The record a reader is inside at a place in the file: so many points
    // still to come, shown or not.
    struct OpenRecord {
        std::int32_t pointsLeft = 0;
        bool shown = true;
    };
    // A stretch of the file and what its worker made of it. The worker
    // writes the fields below `opening` under the stream's lock.
    struct Chunk {
        Chunk(std::int64_t beginAt, std::int64_t endAt, bool fromLineStart, OpenRecord open)
            : begin(beginAt), end(endAt), searched(fromLineStart), opening(open) {}
        std::int64_t begin;
        std::int64_t end;    // the next chunk's first byte; kNoLimit for the last
        bool searched;       // read from the first line start at or after `begin`
        OpenRecord opening;  // the record a chunk read from `begin` itself starts in
        // The leading points, read before the first header-like line, not
        // knowing their record; they are all the chunk holds when it ends in
        // them.
        bool leadKnown = false;
        std::int64_t start = kNoOffset;  // none: no line starts in it
        std::int32_t leadPoints = 0;
        enum class LeadEnd : std::uint8_t { Header, HandOver, Other } leadEnd = LeadEnd::Header;
        bool finished = false;
        std::int64_t handOverAt = kNoOffset;  // where the next chunk takes over, if it does
        OpenRecord handedRecord;
        std::deque<std::unique_ptr<Block>> ready;
    };
    // A worker's block being filled, with the points still to be mapped.
    struct Filling {
        std::unique_ptr<Block> block;
        // The block's points still to be mapped, the first `points` of the
        // room: a block's worth, and as much again for a hidden record's
        // points, read and let go.
        std::vector<double> longitudes;
        std::vector<double> latitudes;
        std::size_t points = 0;
        std::vector<int> xs;
        std::vector<int> ys;
        bool waitsForRoom = true;
    };

    void StartWorkers(std::vector<std::unique_ptr<Chunk>> chunks, int workerCount);
    void StopWorkers();
    void Work(CVectorReader& reader);
    Chunk* TakeChunk();
    void ProduceChunk(CVectorReader& reader, Chunk& chunk, Filling& filling);
    bool ReadLeadPoints(CVectorReader& reader, Chunk& chunk, Filling& filling, std::int64_t start,
                        std::int64_t handOverAt);
    void ReadRecords(CVectorReader& reader, Chunk& chunk, Filling& filling,
                     std::int64_t handOverAt);
    enum class PointRun : std::uint8_t { Read, None, Stopped };
    PointRun ReadPointRun(CVectorReader& reader, Chunk& chunk, Filling& filling, OpenRecord& open,
                          std::int64_t handOverAt);
    void FinishChunk(Chunk& chunk, Filling& filling, std::int64_t handedOverAt, OpenRecord open);
    bool Emit(Chunk& chunk, Filling& filling, Item item, double longitude = 0, double latitude = 0);
    bool Publish(Chunk& chunk, Filling& filling, bool wait);
    bool IsDrawingChunk(const Chunk& chunk) const;
    std::unique_ptr<Block> TakeFreeBlock();
    void LeaveDrawingChunk();
    bool MoveToNextChunk(std::unique_lock<std::mutex>& lock);
    static bool LeadFits(const Chunk& chunk, OpenRecord open);
    template <typename Condition>
    bool WaitOrStop(std::unique_lock<std::mutex>& lock, Condition condition);
    bool WaitForDrawingChunk(std::unique_lock<std::mutex>& lock);
    const Item& NextFromStream();
    const Item& Finish();

    CVectorReader& m_reader;
    CVectorReader m_secondReader;
    bool m_haveSecondReader;
    const MapRequest& m_request;
    const PointMapper& m_mapper;
    std::function<bool()> m_shouldStop;
    std::atomic<bool> m_stopping = false;  // m_stop, read without the lock

    std::mutex m_mutex;
    // Each side is woken only for news it waits for: a wake-up for nothing
    // costs two context switches, and on a virtual machine those weigh.
    std::condition_variable m_drawingNews;  // a block or the end of the drawing chunk
    std::condition_variable m_workerNews;   // a chunk to take, room in a chunk, stop
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::size_t m_nextChunk = 0;     // the next chunk a worker takes
    std::size_t m_drawingChunk = 0;  // the chunk the drawing thread reads
    OpenRecord m_open;               // the record open where it begins
    std::vector<std::unique_ptr<Block>> m_free;
    bool m_stop = false;
    std::vector<std::thread> m_workers;

    std::unique_ptr<Block> m_current;  // drawing thread's block
    std::size_t m_next = 0;
    std::int32_t m_pointsToDrop = 0;  // lead points of a record not shown
    Item m_last{Kind::End, 0, 0, {}};
    bool m_finished = false;  // End or Failure was handed out
};
