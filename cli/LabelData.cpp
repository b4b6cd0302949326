/*
 * Reads the label points a choice asks for; a file that cannot be read adds a warning and does not
 * stop the drawing.
 */
#include "cli/LabelData.h"

#include <string>

#include "cli/DataFiles.h"

namespace {

void Load(const char* name, const char* what, std::vector<LabelPoint>& points,
          std::vector<QString>& warnings) {
    const std::string path = FindDataFilePath(name);
    std::string why;
    if (ReadLabelPointFile(path, points, why)) return;
    warnings.push_back(QStringLiteral("%1, drawn without %2")
                           .arg(InputError("label file", path, why), QLatin1String(what)));
}

}  // namespace

MapLabelData LoadMapLabels(const LabelChoice& choice, std::vector<QString>& warnings) {
    MapLabelData labels;
    // A kind not chosen is never looked for: its list stays empty, and a missing file gives no
    // warning.
    if (choice.countries) Load(kCountryLabelFile, "country names", labels.countries, warnings);
    if (choice.prefixes) Load(kPrefixLabelFile, "prefixes", labels.prefixes, warnings);
    return labels;
}
