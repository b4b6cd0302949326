#include "render/RecordStream.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr std::size_t kBlockItems = 4096;
// Blocks a chunk read without an end in sight (the last, or one read to the
// end of the data) may have waiting for the drawing thread. A chunk that
// hands over never waits: its bytes bound its points, and its worker can
// read it whole while the drawing thread is still on the chunk before.
constexpr std::size_t kBlocksAhead = 8;
// Chunks the workers may work on at once, counting the drawing thread's.
constexpr std::size_t kChunksAhead = 3;
constexpr int kWorkers = 2;

// How often the drawing thread, waiting for a worker, asks whether to stop.
constexpr std::chrono::milliseconds kStopPoll{20};

bool IsVisible(const MapRequest& request, char codeLetter) {
    switch (codeLetter) {
        case 'B':
            return request.borders;
        case 'C':
        case 'I':
        case 'Y':
            return request.continents;
        case 'L':
            return request.lakes;
        default:
            return true;
    }
}

}  // namespace

RecordStream::RecordStream(CVectorReader& reader, const MapRequest& request,
                           const PointMapper& mapper, std::function<bool()> shouldStop,
                           std::int64_t chunkBytes)
    : m_reader(reader),
      m_haveSecondReader(m_secondReader.OpenSame(reader)),
      m_request(request),
      m_mapper(mapper),
      m_shouldStop(std::move(shouldStop)) {
    const std::int64_t size = reader.DataSize();
    std::vector<std::unique_ptr<Chunk>> chunks;
    for (std::int64_t begin = 0; begin == 0 || begin < size; begin += chunkBytes) {
        const bool last = begin + chunkBytes >= size || !m_haveSecondReader;
        chunks.push_back(std::make_unique<Chunk>(begin, last ? kNoLimit : begin + chunkBytes,
                                                 begin != 0, OpenRecord{}));
        if (last) break;
    }
    StartWorkers(std::move(chunks), m_haveSecondReader ? kWorkers : 1);
}

RecordStream::~RecordStream() { StopWorkers(); }

void RecordStream::StartWorkers(std::vector<std::unique_ptr<Chunk>> chunks, int workerCount) {
    m_chunks = std::move(chunks);
    m_nextChunk = 0;
    m_drawingChunk = 0;
    m_stop = false;
    m_stopping = false;
    m_workers.emplace_back([this] { Work(m_reader); });
    if (workerCount > 1) m_workers.emplace_back([this] { Work(m_secondReader); });
}

void RecordStream::StopWorkers() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_stopping = true;
    m_workerNews.notify_all();
    for (std::thread& worker : m_workers) worker.join();
    m_workers.clear();
}

// A worker keeps its filling from chunk to chunk: fresh memory costs a
// page fault a page, which on a virtual machine takes several microseconds.
void RecordStream::Work(CVectorReader& reader) {
    Filling filling;
    filling.longitudes.resize(2 * kBlockItems);
    filling.latitudes.resize(2 * kBlockItems);
    while (Chunk* chunk = TakeChunk()) ProduceChunk(reader, *chunk, filling);
}

// The next chunk in turn, once the drawing thread is near enough to it;
// null when there is none or the stream stops.
RecordStream::Chunk* RecordStream::TakeChunk() {
    std::unique_lock lock(m_mutex);
    m_workerNews.wait(lock, [this] {
        return m_stop || m_nextChunk >= m_chunks.size() ||
               m_nextChunk < m_drawingChunk + kChunksAhead;
    });
    if (m_stop || m_nextChunk >= m_chunks.size()) return nullptr;
    return m_chunks[m_nextChunk++].get();
}

std::unique_ptr<RecordStream::Block> RecordStream::TakeFreeBlock() {
    std::lock_guard lock(m_mutex);
    std::unique_ptr<Block> block;
    if (!m_free.empty()) {
        block = std::move(m_free.back());
        m_free.pop_back();
    } else {
        block = std::make_unique<Block>();
        block->reserve(kBlockItems);
    }
    block->clear();
    return block;
}

// Maps the block's points and hands it to the drawing thread, waiting while
// the chunk has enough blocks waiting, unless told not to. False when the
// stream stops.
bool RecordStream::Publish(Chunk& chunk, Filling& filling, bool wait) {
    const std::size_t points = std::exchange(filling.points, 0);
    filling.xs.resize(points);
    filling.ys.resize(points);
    m_mapper.MapMany(filling.longitudes.data(), filling.latitudes.data(), points, filling.xs.data(),
                     filling.ys.data());
    std::size_t mapped = 0;
    for (Item& item : *filling.block) {
        if (item.kind != Kind::Point) continue;
        item.device = DeviceXY{filling.xs[mapped], filling.ys[mapped]};
        ++mapped;
    }
    bool drawing;
    {
        std::unique_lock lock(m_mutex);
        m_workerNews.wait(lock,
                          [&] { return m_stop || !wait || chunk.ready.size() < kBlocksAhead; });
        if (m_stop) return false;
        chunk.ready.push_back(std::move(filling.block));
        drawing = IsDrawingChunk(chunk);
    }
    // The drawing thread waits only on its own chunk, and looks at the
    // others' blocks once it gets there.
    if (drawing) m_drawingNews.notify_one();
    return true;
}

bool RecordStream::IsDrawingChunk(const Chunk& chunk) const {
    return m_drawingChunk < m_chunks.size() && m_chunks[m_drawingChunk].get() == &chunk;
}

// Adds an item, with the position of a point; false when the stream stops.
bool RecordStream::Emit(Chunk& chunk, Filling& filling, Item item, double longitude,
                        double latitude) {
    if (!filling.block) filling.block = TakeFreeBlock();
    filling.block->push_back(item);
    if (item.kind == Kind::Point) {
        filling.longitudes[filling.points] = longitude;
        filling.latitudes[filling.points] = latitude;
        ++filling.points;
    }
    return filling.block->size() < kBlockItems || Publish(chunk, filling, filling.waitsForRoom);
}

void RecordStream::ProduceChunk(CVectorReader& reader, Chunk& chunk, Filling& filling) {
    std::int64_t start = chunk.begin;
    if (chunk.searched) {
        start = reader.SeekLineStart(chunk.begin, chunk.end) ? reader.NextTokenOffset() : kNoOffset;
    }
    if (start == kNoOffset) {
        // No line starts in it (inside one long line, or past the data):
        // the chunk before reads past it.
        {
            std::lock_guard lock(m_mutex);
            chunk.leadKnown = true;
            chunk.finished = true;
        }
        m_drawingNews.notify_one();
        return;
    }
    std::int64_t handOverAt = kNoLimit;
    if (chunk.end != kNoLimit && reader.SeekLineStart(chunk.end))
        handOverAt = reader.NextTokenOffset();
    reader.Seek(start);
    filling.waitsForRoom = handOverAt == kNoLimit;
    if (chunk.searched) {
        if (!ReadLeadPoints(reader, chunk, filling, start, handOverAt)) return;
    } else {
        std::lock_guard lock(m_mutex);
        chunk.start = start;
        chunk.leadKnown = true;
    }
    m_drawingNews.notify_one();
    ReadRecords(reader, chunk, filling, handOverAt);
}

// Reads the points before the chunk's first header-like line, which the
// drawing thread may take as the rest of a record begun earlier. Their
// blocks never wait for the drawing thread, which looks at them only once
// it knows how they end. True when a header-like line follows them.
bool RecordStream::ReadLeadPoints(CVectorReader& reader, Chunk& chunk, Filling& filling,
                                  std::int64_t start, std::int64_t handOverAt) {
    using LeadEnd = Chunk::LeadEnd;
    std::int32_t leadPoints = 0;
    LeadEnd end = LeadEnd::Other;
    const bool waitsForRoom = filling.waitsForRoom;
    filling.waitsForRoom = false;
    for (std::int64_t offset = start; offset != kNoOffset && offset <= handOverAt;
         offset = reader.NextTokenOffset()) {
        if (offset == handOverAt) {
            end = LeadEnd::HandOver;
            break;
        }
        if (reader.AtHeaderLine()) {
            end = LeadEnd::Header;
            break;
        }
        // A run stops before a header-like line too: its code letter does
        // not read as a number.
        OpenRecord lead{kMaxPoints - leadPoints, true};
        const PointRun run = ReadPointRun(reader, chunk, filling, lead, handOverAt);
        if (run == PointRun::Stopped) return false;
        leadPoints = kMaxPoints - lead.pointsLeft;
        if (run == PointRun::Read) continue;
        double longitude;
        double latitude;
        if (leadPoints == kMaxPoints || !reader.ReadPoint(longitude, latitude)) break;
        if (!Emit(chunk, filling, Item{Kind::Point, 0, 0, {}}, longitude, latitude)) return false;
        ++leadPoints;
    }
    filling.waitsForRoom = waitsForRoom;
    {
        std::lock_guard lock(m_mutex);
        chunk.start = start;
        chunk.leadPoints = leadPoints;
        chunk.leadEnd = end;
        chunk.leadKnown = true;
    }
    if (end == LeadEnd::Header) return true;
    FinishChunk(chunk, filling, end == LeadEnd::HandOver ? handOverAt : kNoOffset, OpenRecord{});
    return false;
}

// Reads records from the reader's place, in the record the chunk opens in,
// to the end of the data or the place where the next chunk starts. A place
// passed inside a point (a point split across lines) cannot be handed over:
// the chunk then reads on to the end.
void RecordStream::ReadRecords(CVectorReader& reader, Chunk& chunk, Filling& filling,
                               std::int64_t handOverAt) {
    OpenRecord open = chunk.opening;
    for (;;) {
        if (m_stopping) return;
        if (open.pointsLeft > 0) {
            const PointRun run = ReadPointRun(reader, chunk, filling, open, handOverAt);
            if (run == PointRun::Stopped) return;
            if (run == PointRun::Read) continue;
        }
        const std::int64_t offset = reader.NextTokenOffset();
        if (offset == handOverAt) return FinishChunk(chunk, filling, offset, open);
        if (offset > handOverAt) {
            handOverAt = kNoLimit;
            filling.waitsForRoom = true;
        }
        if (open.pointsLeft > 0) {
            double longitude;
            double latitude;
            if (!reader.ReadPoint(longitude, latitude)) {
                // The reader fails from here on: a hidden record ends the
                // data as the next header would.
                Emit(chunk, filling, Item{open.shown ? Kind::Failure : Kind::End, 0, 0, {}});
                break;
            }
            --open.pointsLeft;
            if (open.shown &&
                !Emit(chunk, filling, Item{Kind::Point, 0, 0, {}}, longitude, latitude)) {
                return;
            }
            continue;
        }
        std::int32_t recordNumber;
        char codeLetter;
        std::int32_t count;
        if (!reader.ReadHeader(recordNumber, codeLetter, count)) {
            Emit(chunk, filling, Item{Kind::End, 0, 0, {}});
            break;
        }
        open = OpenRecord{std::max(count, 0), IsVisible(m_request, codeLetter)};
        if (open.shown && !Emit(chunk, filling, Item{Kind::Header, codeLetter, count, {}})) return;
    }
    FinishChunk(chunk, filling, kNoOffset, OpenRecord{});
}

// Reads as many of the open record's points at once as its block has room
// for, stopping before the place of hand-over. None where the next point
// must be read alone.
RecordStream::PointRun RecordStream::ReadPointRun(CVectorReader& reader, Chunk& chunk,
                                                  Filling& filling, OpenRecord& open,
                                                  std::int64_t handOverAt) {
    if (open.shown && !filling.block) filling.block = TakeFreeBlock();
    // A hidden record's points are read behind the block's and let go.
    const std::size_t room = open.shown ? kBlockItems - filling.block->size() : kBlockItems;
    const std::int32_t wanted = std::min(open.pointsLeft, static_cast<std::int32_t>(room));
    const std::int32_t read =
        reader.ReadPoints(wanted, handOverAt, filling.longitudes.data() + filling.points,
                          filling.latitudes.data() + filling.points);
    open.pointsLeft -= read;
    const std::size_t kept = open.shown ? static_cast<std::size_t>(read) : 0;
    filling.points += kept;
    if (kept > 0) {
        Block& block = *filling.block;
        // Made as zeros and marked, not copied from a point item: the
        // compiler rebuilt that on the stack for each item, which stalls.
        const std::size_t first = block.size();
        block.resize(first + kept);
        for (std::size_t i = first; i < block.size(); ++i) block[i].kind = Kind::Point;
        if (block.size() == kBlockItems && !Publish(chunk, filling, filling.waitsForRoom))
            return PointRun::Stopped;
    }
    return read > 0 ? PointRun::Read : PointRun::None;
}

// `handedOverAt` is where the next chunk takes over, or kNoOffset where the
// chunk ended the data or could not be handed over.
void RecordStream::FinishChunk(Chunk& chunk, Filling& filling, std::int64_t handedOverAt,
                               OpenRecord open) {
    if (filling.block && !filling.block->empty() && !Publish(chunk, filling, filling.waitsForRoom))
        return;
    {
        std::lock_guard lock(m_mutex);
        chunk.finished = true;
        chunk.handOverAt = handedOverAt;
        chunk.handedRecord = open;
    }
    m_drawingNews.notify_one();
}

// Waits until `condition` holds, asking now and then whether to stop. False
// when the drawing thread should stop.
template <typename Condition>
bool RecordStream::WaitOrStop(std::unique_lock<std::mutex>& lock, Condition condition) {
    while (!m_drawingNews.wait_for(lock, kStopPoll, condition)) {
        lock.unlock();
        const bool stop = m_shouldStop();
        lock.lock();
        if (stop) return false;
    }
    return true;
}

// Waits until the drawing thread's chunk has a block or is finished.
bool RecordStream::WaitForDrawingChunk(std::unique_lock<std::mutex>& lock) {
    const auto hasNews = [this] {
        const Chunk& chunk = *m_chunks[m_drawingChunk];
        return !chunk.ready.empty() || chunk.finished;
    };
    return WaitOrStop(lock, hasNews);
}

// Whether a chunk's lead points are the rest of the record open where it
// starts: all of them up to its first header, or as many as it holds.
bool RecordStream::LeadFits(const Chunk& chunk, OpenRecord open) {
    switch (chunk.leadEnd) {
        case Chunk::LeadEnd::Header:
            return chunk.leadPoints == open.pointsLeft;
        case Chunk::LeadEnd::HandOver:
            return chunk.leadPoints <= open.pointsLeft;
        case Chunk::LeadEnd::Other:
            break;
    }
    return false;
}

// Drops the drawing thread's chunk, which its worker has finished, and lets
// the workers take a chunk further on.
void RecordStream::LeaveDrawingChunk() {
    m_chunks[m_drawingChunk].reset();
    ++m_drawingChunk;
    m_workerNews.notify_all();
}

// Leaves a finished chunk for the next, which starts where it handed over.
// Where the next chunk's lead points do not fit the record open there, one
// worker reads on from that place, in that record. False when the drawing
// thread should stop.
bool RecordStream::MoveToNextChunk(std::unique_lock<std::mutex>& lock) {
    const Chunk& done = *m_chunks[m_drawingChunk];
    if (done.handOverAt == kNoOffset) return false;  // its worker was stopped
    const std::int64_t handOverAt = done.handOverAt;
    const bool endedInLead = done.searched && done.leadEnd == Chunk::LeadEnd::HandOver;
    const OpenRecord open = endedInLead
                                ? OpenRecord{m_open.pointsLeft - done.leadPoints, m_open.shown}
                                : done.handedRecord;
    LeaveDrawingChunk();
    while (m_drawingChunk < m_chunks.size()) {
        if (!WaitOrStop(lock, [this] { return m_chunks[m_drawingChunk]->leadKnown; })) return false;
        const Chunk& next = *m_chunks[m_drawingChunk];
        if (next.start == kNoOffset && handOverAt >= next.end) {  // passed over whole
            LeaveDrawingChunk();
            continue;
        }
        if (next.start == handOverAt && LeadFits(next, open)) {
            m_open = open;
            m_pointsToDrop = open.shown ? 0 : next.leadPoints;
            return true;
        }
        break;
    }
    lock.unlock();
    StopWorkers();
    std::vector<std::unique_ptr<Chunk>> rest;
    rest.push_back(std::make_unique<Chunk>(handOverAt, kNoLimit, false, open));
    lock.lock();
    StartWorkers(std::move(rest), 1);
    m_open = open;
    m_pointsToDrop = 0;
    return true;
}

const RecordStream::Item& RecordStream::NextFromStream() {
    while (!m_finished) {
        while (!m_current || m_next == m_current->size()) {
            std::unique_lock lock(m_mutex);
            if (m_current) m_free.push_back(std::move(m_current));
            if (!WaitForDrawingChunk(lock)) return Finish();
            Chunk& chunk = *m_chunks[m_drawingChunk];
            if (chunk.ready.empty()) {
                if (!MoveToNextChunk(lock)) return Finish();
                continue;
            }
            m_current = std::move(chunk.ready.front());
            chunk.ready.pop_front();
            m_next = 0;
            // Only now may a worker waiting for room in the chunk go on.
            if (chunk.ready.size() == kBlocksAhead - 1) m_workerNews.notify_all();
        }
        const Item& item = (*m_current)[m_next++];
        if (m_pointsToDrop > 0 && item.kind == Kind::Point) {
            --m_pointsToDrop;
            continue;
        }
        m_last = item;
        m_finished = m_last.kind == Kind::End || m_last.kind == Kind::Failure;
        return m_last;
    }
    return m_last;
}

const RecordStream::Item& RecordStream::Finish() {
    m_last = Item{Kind::End, 0, 0, {}};
    m_finished = true;
    return m_last;
}
