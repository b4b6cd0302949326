#include "render/RecordStream.h"

#include <chrono>

namespace {

constexpr std::size_t kBlockItems = 4096;
// Blocks a chunk may have waiting for the drawing thread.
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
        chunks.push_back(
            std::make_unique<Chunk>(begin, last ? kNoLimit : begin + chunkBytes, begin != 0));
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
    m_changed.notify_all();
    for (std::thread& worker : m_workers) worker.join();
    m_workers.clear();
}

void RecordStream::Work(CVectorReader& reader) {
    while (Chunk* chunk = TakeChunk()) ProduceChunk(reader, *chunk);
}

// The next chunk in turn, once the drawing thread is near enough to it;
// null when there is none or the stream stops.
RecordStream::Chunk* RecordStream::TakeChunk() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] {
        return m_stop || m_nextChunk >= m_chunks.size() ||
               m_nextChunk < m_drawingChunk + kChunksAhead;
    });
    if (m_stop || m_nextChunk >= m_chunks.size()) return nullptr;
    return m_chunks[m_nextChunk++].get();
}

// A hidden record is skipped a block at a time, so that a stop is heeded.
void RecordStream::SkipRecord(CVectorReader& reader, std::int32_t count) {
    constexpr auto kStep = static_cast<std::int32_t>(kBlockItems);
    for (std::int32_t left = count; left > 0 && !m_stopping; left -= kStep) {
        reader.SkipPoints(left < kStep ? left : kStep);
    }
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
// the chunk has enough blocks waiting. False when the stream stops.
bool RecordStream::Publish(Chunk& chunk, Filling& filling) {
    const std::size_t points = filling.longitudes.size();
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
    filling.longitudes.clear();
    filling.latitudes.clear();
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stop || chunk.ready.size() < kBlocksAhead; });
        if (m_stop) return false;
        chunk.ready.push_back(std::move(filling.block));
    }
    m_changed.notify_all();
    return true;
}

// Adds an item, with the position of a point; false when the stream stops.
bool RecordStream::Emit(Chunk& chunk, Filling& filling, Item item, double longitude,
                        double latitude) {
    if (!filling.block) filling.block = TakeFreeBlock();
    filling.block->push_back(item);
    if (item.kind == Kind::Point) {
        filling.longitudes.push_back(longitude);
        filling.latitudes.push_back(latitude);
    }
    return filling.block->size() < kBlockItems || Publish(chunk, filling);
}

void RecordStream::ProduceChunk(CVectorReader& reader, Chunk& chunk) {
    std::int64_t start = chunk.begin;
    if (!chunk.searched) {
        reader.Seek(chunk.begin);
    } else {
        start =
            reader.SeekRecordStart(chunk.begin, chunk.limit) ? reader.NextTokenOffset() : kNoOffset;
    }
    {
        // An empty chunk is finished at once: the drawing thread may drop
        // it as soon as it sees it.
        std::lock_guard lock(m_mutex);
        chunk.started = true;
        chunk.start = start;
        chunk.finished = start == kNoOffset;
    }
    m_changed.notify_all();
    if (start == kNoOffset) return;

    Filling filling;
    std::int64_t stoppedAt = kNoOffset;
    bool going = true;
    while (going) {
        const std::int64_t offset = reader.NextTokenOffset();
        if (offset >= chunk.limit) {
            stoppedAt = offset;
            break;
        }
        std::int32_t recordNumber;
        char codeLetter;
        std::int32_t count;
        if (!reader.ReadHeader(recordNumber, codeLetter, count)) {
            going = Emit(chunk, filling, Item{Kind::End, 0, 0, {}});
            break;
        }
        if (!IsVisible(m_request, codeLetter)) {
            SkipRecord(reader, count);
            continue;
        }
        going = Emit(chunk, filling, Item{Kind::Header, codeLetter, count, {}});
        for (std::int32_t i = 0; going && i < count; ++i) {
            double longitude;
            double latitude;
            if (!reader.ReadPoint(longitude, latitude)) {
                Emit(chunk, filling, Item{Kind::Failure, 0, 0, {}});
                going = false;
                break;
            }
            going = Emit(chunk, filling, Item{Kind::Point, 0, 0, {}}, longitude, latitude);
        }
        going = going && !m_stopping;
    }
    if (filling.block && !filling.block->empty() && !Publish(chunk, filling)) return;
    {
        std::lock_guard lock(m_mutex);
        chunk.finished = true;
        chunk.stoppedAt = stoppedAt;
    }
    m_changed.notify_all();
}

// Waits until the drawing thread's chunk has a block or is finished, asking
// now and then whether to stop. False when it should.
bool RecordStream::WaitForDrawingChunk(std::unique_lock<std::mutex>& lock) {
    const auto hasNews = [this] {
        const Chunk& chunk = *m_chunks[m_drawingChunk];
        return !chunk.ready.empty() || chunk.finished;
    };
    while (!m_changed.wait_for(lock, kStopPoll, hasNews)) {
        lock.unlock();
        const bool stop = m_shouldStop();
        lock.lock();
        if (stop) return false;
    }
    return true;
}

// Leaves a finished chunk for the one that starts where it stopped: the
// next that found a header there, past any that found none before it. Where
// they disagree, one worker reads on from where the finished chunk stopped.
// False when the drawing thread should stop.
bool RecordStream::MoveToNextChunk(std::unique_lock<std::mutex>& lock) {
    const std::int64_t stoppedAt = m_chunks[m_drawingChunk]->stoppedAt;
    if (stoppedAt == kNoOffset) return false;  // its worker was stopped
    for (;;) {
        m_chunks[m_drawingChunk].reset();
        ++m_drawingChunk;
        m_changed.notify_all();
        if (m_drawingChunk == m_chunks.size()) break;
        const auto started = [this] { return m_chunks[m_drawingChunk]->started; };
        while (!m_changed.wait_for(lock, kStopPoll, started)) {
            lock.unlock();
            const bool stop = m_shouldStop();
            lock.lock();
            if (stop) return false;
        }
        const Chunk& chunk = *m_chunks[m_drawingChunk];
        if (chunk.start == stoppedAt) return true;
        if (chunk.start != kNoOffset || stoppedAt < chunk.limit) break;
    }
    lock.unlock();
    StopWorkers();
    std::vector<std::unique_ptr<Chunk>> rest;
    rest.push_back(std::make_unique<Chunk>(stoppedAt, kNoLimit, false));
    lock.lock();
    StartWorkers(std::move(rest), 1);
    return true;
}

const RecordStream::Item& RecordStream::Next() {
    if (m_finished) return m_last;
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
        m_changed.notify_all();
    }
    m_last = (*m_current)[m_next++];
    m_finished = m_last.kind == Kind::End || m_last.kind == Kind::Failure;
    return m_last;
}

const RecordStream::Item& RecordStream::Finish() {
    m_last = Item{Kind::End, 0, 0, {}};
    m_finished = true;
    return m_last;
}
