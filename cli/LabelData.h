#pragma once

#include <QString>
#include <vector>

#include "render/MapLabels.h"
#include "settings/LabelChoice.h"

// The label files the program ships, found as world.vec is (FindDataFile).
inline constexpr const char* kCountryLabelFile = "countries.txt";
inline constexpr const char* kPrefixLabelFile = "prefixes.txt";

// The labels the choice needs, read from the shipped files. A file that is
// missing or damaged gives no labels of its kind and one line in
// `warnings`; the map is drawn without them.
MapLabelData LoadMapLabels(const LabelChoice& choice, std::vector<QString>& warnings);
