#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/PathLabelPlacer.h"

// Where labels may stand: the disc of the great-circle map or the plate's
// rectangle, in device units, and in either case within the view.
struct LabelArea {
    bool disc = false;
    DevicePoint centre;  // the disc's
    double radius = 0;   // the disc's
    LabelBox rectangle;  // the plate's, or the view's round the disc

    bool Holds(const LabelBox& box) const;
};

// A label waiting for its place: its text at a device point, measured.
struct LabelCandidate {
    std::string text;
    DevicePoint point;
    int width = 0;
    int height = 0;
    // Placed in this order: group first (countries, prefixes, the grid),
    // then rank, then text.
    int group = 0;
    int rank = 0;
    // Whether a box, beside the point, still stands for it; none: any box.
    std::function<bool(const LabelBox&)> accepts;
};

struct PlacedLabel {
    std::size_t candidate;  // index into the candidates given
    LabelBox box;
};

// A deterministic greedy placer: labels in priority order, each at its point
// or else at the first of eight places round it where its box lies inside
// the area and clear of every box reserved or placed before it; one that
// finds no such place is dropped. Boxes are kept in a uniform grid of cells,
// so a test looks only at the boxes in the cells a box covers.
class LabelPlacer {
public:
    LabelPlacer(const LabelArea& area, int deviceWidth, int deviceHeight);

    // A box no label may cover: the caption, an overlay's text, a path
    // label, the home marker.
    void Reserve(const LabelBox& box);

    // Places the candidates in priority order; returns the ones placed, in
    // that order.
    std::vector<PlacedLabel> PlaceAll(const std::vector<LabelCandidate>& candidates);

private:
    bool Free(const LabelBox& box) const;
    void Keep(const LabelBox& box);
    // The cells a box covers, clamped to the grid.
    void CellRange(const LabelBox& box, int& col0, int& row0, int& col1, int& row1) const;

    LabelArea m_area;
    int m_cellSize;
    int m_columns;
    int m_rows;
    std::vector<LabelBox> m_boxes;
    std::vector<std::vector<std::uint32_t>> m_cells;  // indices into m_boxes
};
