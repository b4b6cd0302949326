#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "settings/GreyLineChoice.h"
#include "settings/Options.h"
#include "settings/SettingsLocation.h"

class MapView;
class QWidget;
class UtcClock;

// The grey line in the window: Grey line, Time... and Now. It tells the
// view the instant to draw, and while the line follows the clock it
// redraws the map when the clock's minute changes, unless the window is
// minimised (it catches up once shown again). Each change of the user's is
// saved in world.ini.
class GreyLineControl : public QObject {
    Q_OBJECT
public:
    // `options` is world.ini as read from `optionsFile`, both the window's
    // and outliving this; its [grayline] is read here, its warnings said by
    // the caller.
    GreyLineControl(MapView& view, QWidget& window, const UtcClock& clock, Options& options,
                    SettingsFile& optionsFile);

    bool Shown() const { return m_choice.shown; }
    void SetShown(bool shown);
    void AskTime();
    void FollowClock();

private:
    void Apply();
    void OnTick();
    void Save();

    MapView& m_view;
    QWidget& m_window;
    const UtcClock& m_clock;
    Options& m_options;
    SettingsFile& m_optionsFile;
    GreyLineChoice m_choice;
    std::int64_t m_drawnMinute = 0;
    // Looks at the clock each second: the redraw comes within a second of
    // the minute, and a clock set forward or back is followed.
    QTimer m_tick;
};
