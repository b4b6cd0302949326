#pragma once

#include <string>
#include <vector>

#include "device/DeviceContext.h"
#include "geo/LatLon.h"
#include "render/PathLabelPlacer.h"
#include "text/Caption.h"
#include "vector/LabelPointFile.h"

struct MapRequest;
struct MapFrame;

// The names the map can show, read by its caller before the pass: the
// countries at their label points and the entities' prefixes at theirs.
struct MapLabelData {
    std::vector<LabelPoint> countries;
    std::vector<LabelPoint> prefixes;
};

// Whether the request asks for any names or the locator grid.
bool LabelsRequested(const MapRequest& request);

// The names and grid the request asks for, over a finished pass: the grid's
// lines, then every label that finds room, in priority order (countries by
// area, prefixes by rank, the grid's fields, its squares), each at its
// point or beside it, inside the map, clear of every other label and of
// `reserved` (the texts the pass drew) and of home. Country names in the
// map's lettering colour, prefixes and the grid in their own colours, all
// black on a two-colour device. Makes its own font and pens and leaves none
// of them selected or alive; makes no call when the request asks for none.
void DrawMapLabels(CDC& dc, const MapRequest& request, const MapFrame& frame,
                   const MapLabelData& labels, const std::vector<LabelBox>& reserved);

// A pass with paths and names: DrawMapWithPaths, with the boxes of its
// texts noted, then DrawMapLabels. Without names asked for, exactly
// DrawMapWithPaths. Returns what DrawMap returns.
int DrawLabelledMap(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
                    const std::string& vectorPath, const std::vector<LatLon>& targets,
                    const MapLabelData& labels);
