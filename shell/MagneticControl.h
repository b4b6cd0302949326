#pragma once

#include <QObject>

#include "settings/Options.h"
#include "settings/SettingsLocation.h"

class MapView;
class QMainWindow;

// Magnetic bearings in the window: View > Magnetic bearings. The shipped
// model is read when they are turned on; a model that cannot be read, or a
// date the model is not made for, is said in the status bar. The choice is
// kept in world.ini, [magnetic] shown.
class MagneticControl : public QObject {
    Q_OBJECT
public:
    // `options` is world.ini as read from `optionsFile`, the window's own,
    // which its other parts share; its [magnetic] is read here, its
    // warnings said by the caller.
    MagneticControl(MapView& view, QMainWindow& window, Options& options,
                    SettingsFile& optionsFile);

    bool Shown() const { return m_shown; }
    void SetShown(bool shown);

private:
    // The view given the model, or none; false when the model cannot be read.
    bool Apply();

    MapView& m_view;
    QMainWindow& m_window;
    Options& m_options;
    SettingsFile& m_optionsFile;
    bool m_shown = false;
};
