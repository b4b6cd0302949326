#pragma once

#include <QObject>
#include <memory>

#include "render/MapLabels.h"
#include "settings/LabelChoice.h"
#include "settings/Options.h"
#include "settings/SettingsLocation.h"

class MapView;

// The names on the map in the window: View > Country names, Prefixes and
// Maidenhead grid. It tells the view what to draw and reads a kind's
// shipped file the first time that kind is shown (a file that cannot be
// read is said once, and the map is drawn without its names). Each change
// is saved in world.ini's [labels].
class LabelControl : public QObject {
    Q_OBJECT
public:
    // `options` is world.ini as read from `optionsFile`, the window's own,
    // which its other parts share; its [labels] is read here.
    LabelControl(MapView& view, QObject& owner, Options& options, SettingsFile& optionsFile);

    const LabelChoice& Choice() const { return m_choice; }
    // Shows the kind if it is hidden, else hides it.
    void Toggle(bool LabelChoice::*kind);

private:
    void Apply();
    void Save();

    MapView& m_view;
    Options& m_options;
    SettingsFile& m_optionsFile;
    LabelChoice m_choice;
    LabelChoice m_read;  // the kinds whose file has been read
    std::shared_ptr<MapLabelData> m_data;
};
