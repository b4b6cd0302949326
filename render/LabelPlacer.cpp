/*
 * Decides where text boxes go on a map and draws nothing itself. Reserved boxes and placed labels
 * share one list, m_boxes, whose indices are filed in a grid of cells; Free reads that grid and
 * Keep adds to it. A later box gives way to an earlier one, so whatever must stay clear has to be
 * reserved before PlaceAll runs.
 */
#include "render/LabelPlacer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

// A cell about as large as a short label: a box covers a few cells and a
// cell holds a few boxes.
constexpr int kCellSize = 48;
// However large the device, the grid stays small; its cells grow instead.
constexpr int kMaxCellsPerSide = 256;
// Labels set round a point keep this fraction of a line apart.
constexpr int kGapDivisor = 4;

int Saturated(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool WithinRadius(int x, int y, DevicePoint centre, double radius) {
    return std::hypot(static_cast<double>(x) - centre.x, static_cast<double>(y) - centre.y) <=
           radius;
}

// The box centred on the point, then the eight boxes round that one, a
// quarter of a line apart, the sides before the corners: right, left,
// above, below, then above right, above left, below right, below left.
LabelBox Around(DevicePoint point, int width, int height, int place) {
    // These count steps of one box and one gap from the centred place. For a 40 by 20 label at
    // (100, 100) the gap is 5, so place 1 moves 45 to the right and gives x 125 to 165, y 90 to
    // 110.
    static constexpr int kColumn[] = {0, 1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int kRow[] = {0, 0, 0, -1, 1, -1, -1, 1, 1};
    const long long gap = std::max(1, height / kGapDivisor);
    const long long left = point.x - width / 2 + kColumn[place] * (width + gap);
    const long long top = point.y - height / 2 + kRow[place] * (height + gap);
    return {Saturated(left), Saturated(top), Saturated(left + width), Saturated(top + height)};
}

constexpr int kPlaces = 9;

}  // namespace

bool LabelArea::Holds(const LabelBox& box) const {
    if (box.left < rectangle.left || box.top < rectangle.top || box.right > rectangle.right ||
        box.bottom > rectangle.bottom) {
        return false;
    }
    if (!disc) return true;
    // A disc is convex, so when its four corners lie in the disc the whole box does.
    for (const int x : {box.left, box.right}) {
        for (const int y : {box.top, box.bottom}) {
            if (!WithinRadius(x, y, centre, radius)) return false;
        }
    }
    return true;
}

LabelPlacer::LabelPlacer(const LabelArea& area, int deviceWidth, int deviceHeight) : m_area(area) {
    const int longest = std::max({deviceWidth, deviceHeight, 1});
    // A cell wider than longest / 256 leaves at most 256 cells a side: a device 20000 units wide
    // gets cells of 79 and 254 columns, one of 1000 units keeps cells of 48 and gets 21.
    m_cellSize = std::max(kCellSize, longest / kMaxCellsPerSide + 1);
    m_columns = std::max(deviceWidth, 1) / m_cellSize + 1;
    m_rows = std::max(deviceHeight, 1) / m_cellSize + 1;
    m_cells.resize(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows));
}

void LabelPlacer::CellRange(const LabelBox& box, int& col0, int& row0, int& col1, int& row1) const {
    // The right and bottom edges are exclusive: with cells of 48, a box from 48 to 96 covers
    // column 1 alone. Whatever lies beyond the device is clamped into the border cells, alike for
    // Free and Keep, so two overlapping boxes still share a cell.
    col0 = std::clamp(box.left / m_cellSize, 0, m_columns - 1);
    row0 = std::clamp(box.top / m_cellSize, 0, m_rows - 1);
    col1 = std::clamp((box.right - 1) / m_cellSize, 0, m_columns - 1);
    row1 = std::clamp((box.bottom - 1) / m_cellSize, 0, m_rows - 1);
}

bool LabelPlacer::Free(const LabelBox& box) const {
    int col0, row0, col1, row1;
    CellRange(box, col0, row0, col1, row1);
    for (int row = row0; row <= row1; ++row) {
        for (int col = col0; col <= col1; ++col) {
            const auto& cell = m_cells[static_cast<std::size_t>(row * m_columns + col)];
            for (const std::uint32_t index : cell) {
                // A box filed in several cells may be tested more than once, which cannot change
                // the answer.
                if (m_boxes[index].Overlaps(box)) return false;
            }
        }
    }
    return true;
}

void LabelPlacer::Keep(const LabelBox& box) {
    const auto index = static_cast<std::uint32_t>(m_boxes.size());
    m_boxes.push_back(box);
    int col0, row0, col1, row1;
    CellRange(box, col0, row0, col1, row1);
    for (int row = row0; row <= row1; ++row) {
        for (int col = col0; col <= col1; ++col)
            m_cells[static_cast<std::size_t>(row * m_columns + col)].push_back(index);
    }
}

void LabelPlacer::Reserve(const LabelBox& box) {
    if (box.right > box.left && box.bottom > box.top) Keep(box);
}

std::vector<PlacedLabel> LabelPlacer::PlaceAll(const std::vector<LabelCandidate>& candidates) {
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const LabelCandidate& x = candidates[a];
        const LabelCandidate& y = candidates[b];
        // The index settles ties, so equal labels keep the order given although std::sort is not
        // stable.
        return std::tie(x.group, x.rank, x.text, a) < std::tie(y.group, y.rank, y.text, b);
    });
    std::vector<PlacedLabel> placed;
    for (const std::size_t index : order) {
        const LabelCandidate& label = candidates[index];
        if (label.width <= 0 || label.height <= 0) continue;
        for (int place = 0; place < kPlaces; ++place) {
            const LabelBox box = Around(label.point, label.width, label.height, place);
            // The label's own test comes last, so it runs only for boxes that are inside the area
            // and free.
            if (!m_area.Holds(box) || !Free(box) || (label.accepts && !label.accepts(box)))
                continue;
            Keep(box);
            placed.push_back({index, box});
            break;
        }
    }
    return placed;
}
