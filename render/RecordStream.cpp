#include "render/RecordStream.h"

#include <chrono>

#include "vector/VectorReader.h"

namespace {

constexpr std::size_t kBlockItems = 4096;
constexpr std::size_t kBlocksAhead = 8;
// How often the drawing thread, waiting for the worker, asks whether to stop.
constexpr std::chrono::milliseconds kStopPoll{20};
// The worker maps every point of a block while the drawing thread has
// blocks waiting, and half of them when it has none, so that neither
// thread waits long for the other.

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
                           const PointMapper& mapper, std::function<bool()> shouldStop)
    : m_reader(reader), m_request(request), m_mapper(mapper), m_shouldStop(std::move(shouldStop)) {
    m_worker = std::thread([this] { Produce(); });
}

RecordStream::~RecordStream() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_stopping = true;
    m_changed.notify_all();
    m_worker.join();
}

// A hidden record is skipped a block at a time, so that a stop is heeded.
void RecordStream::SkipRecord(std::int32_t count) {
    constexpr auto kStep = static_cast<std::int32_t>(kBlockItems);
    for (std::int32_t left = count; left > 0 && !m_stopping; left -= kStep) {
        m_reader.SkipPoints(left < kStep ? left : kStep);
    }
}

std::unique_ptr<RecordStream::Block> RecordStream::TakeFreeBlock() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kBlocksAhead; });
    if (m_stop) return nullptr;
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

void RecordStream::Publish(std::unique_ptr<Block> block) {
    bool drawingThreadIdle;
    {
        std::lock_guard lock(m_mutex);
        drawingThreadIdle = m_ready.empty();
    }
    std::size_t points = 0;
    for (const Item& item : *block) points += item.kind == Kind::RawPoint;
    const std::size_t share = drawingThreadIdle ? points / 2 : points;
    std::size_t mapped = 0;
    for (Item& item : *block) {
        if (item.kind != Kind::RawPoint || mapped >= share) continue;
        int x, y;
        m_mapper.Map(item.raw.longitude, item.raw.latitude, x, y);
        item.kind = Kind::DevicePoint;
        item.device = DeviceXY{x, y};
        ++mapped;
    }
    {
        std::lock_guard lock(m_mutex);
        m_ready.push_back(std::move(block));
    }
    m_changed.notify_all();
}

void RecordStream::Produce() {
    std::unique_ptr<Block> block = TakeFreeBlock();
    auto emit = [&](const Item& item) {
        if (!block) return false;
        block->push_back(item);
        if (block->size() == kBlockItems) {
            Publish(std::move(block));
            block = TakeFreeBlock();
        }
        return block != nullptr;
    };

    std::int32_t recordNumber;
    char codeLetter;
    std::int32_t count;
    bool going = true;
    while (going && m_reader.ReadHeader(recordNumber, codeLetter, count)) {
        if (!IsVisible(m_request, codeLetter)) {
            SkipRecord(count);
            continue;
        }
        going = emit(Item{Kind::Header, codeLetter, count, {}});
        for (std::int32_t i = 0; going && i < count; ++i) {
            double longitude;
            double latitude;
            if (!m_reader.ReadPoint(longitude, latitude)) {
                emit(Item{Kind::Failure, 0, 0, {}});
                going = false;
                break;
            }
            going = emit(Item{Kind::RawPoint, 0, 0, {LonLat{longitude, latitude}}});
        }
    }
    if (going) emit(Item{Kind::End, 0, 0, {}});
    if (block && !block->empty()) Publish(std::move(block));
}

const RecordStream::Item& RecordStream::Next() {
    if (m_finished) return m_last;
    while (!m_current || m_next == m_current->size()) {
        std::unique_lock lock(m_mutex);
        if (m_current) m_free.push_back(std::move(m_current));
        m_changed.notify_all();
        while (!m_changed.wait_for(lock, kStopPoll, [this] { return !m_ready.empty(); })) {
            lock.unlock();
            const bool stop = m_shouldStop();
            lock.lock();
            if (stop) {
                m_last = Item{Kind::End, 0, 0, 0, 0};
                m_finished = true;
                return m_last;
            }
        }
        m_current = std::move(m_ready.front());
        m_ready.pop_front();
        m_next = 0;
    }
    m_last = (*m_current)[m_next++];
    m_finished = m_last.kind == Kind::End || m_last.kind == Kind::Failure;
    return m_last;
}

void RecordStream::DevicePoint(const Item& item, int& x, int& y) const {
    if (item.kind == Kind::DevicePoint) {
        x = item.device.x;
        y = item.device.y;
    } else {
        m_mapper.Map(item.raw.longitude, item.raw.latitude, x, y);
    }
}
