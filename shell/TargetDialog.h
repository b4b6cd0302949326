#pragma once

#include <QString>
#include <optional>

#include "cli/TargetResolver.h"
#include "geo/LatLon.h"
#include "shell/TemplateDialog.h"

class MapView;

// The Target dialog: a place typed as a locator, "LAT,LON" or a callsign or
// prefix, read as the command line's --to reads it, and what it is from
// home: a callsign's DXCC entity and zones, its position, locator, and
// bearing and distance both ways round, as the readout says them. "Add path" draws the path to it
// over the map; the paths drawn (also those of "Path to here") are listed, and "Remove" takes the
// chosen one away.
class TargetDialog : public TemplateDialog {
    Q_OBJECT
public:
    TargetDialog(MapView& view, HelpWindow& help, QWidget* parent);

private:
    void OnTargetEdited(const QString& text);
    // The target typed and what it is, or why it is none.
    std::optional<LatLon> Read(const std::string& typed, QString& facts);
    void AddPath();
    void RemovePath();
    void ListPaths();

    MapView& m_view;
    LatLon m_home;
    std::optional<LatLon> m_target;  // the place typed, once it is one
    TargetResolver m_resolver;       // reads the country file at the first callsign
};
