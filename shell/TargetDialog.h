#pragma once

#include <QString>
#include <optional>

#include "geo/LatLon.h"
#include "shell/TemplateDialog.h"

class MapView;

// The Target dialog: a place typed as a locator or "LAT,LON", read as the
// command line's --to reads it, and what it is from home: its position,
// locator, and bearing and distance both ways round, as the readout says
// them. "Add path" draws the path to it over the map; the paths drawn
// (also those of "Path to here") are listed, and "Remove" takes the chosen
// one away.
class TargetDialog : public TemplateDialog {
    Q_OBJECT
public:
    TargetDialog(MapView& view, HelpWindow& help, QWidget* parent);

private:
    void OnTargetEdited(const QString& text);
    void AddPath();
    void RemovePath();
    void ListPaths();

    MapView& m_view;
    LatLon m_home;
    std::optional<LatLon> m_target;  // the place typed, once it is one
};
