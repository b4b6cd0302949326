#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "render/BeamWedgeOverlay.h"
#include "rotator/RotatorClient.h"
#include "rotator/RotatorClock.h"
#include "settings/Options.h"
#include "settings/SettingsLocation.h"

class MapView;
class QLabel;
class QMainWindow;

// The rotator in the window: View > Rotator's Connect..., Beam width... and
// Stop (Esc), Ctrl+click and the map menu's turns, the beam drawn over the
// map and a line in the status bar. The address and the beam's width are
// kept in world.ini's [rotator]; a kept address is linked to again at the
// next start. Until an address is given the window has no status bar, no
// beam and no turns: it is as it was without a rotator.
//
// A command goes to the rotator only on the user's own action; what the
// rotator refuses, or a link that is down, is said once in the status bar,
// never in a message box. The map is redrawn when the heading or the
// commanded bearing changes by a degree as the status line shows it, not
// on every poll.
class RotatorControl : public QObject {
    Q_OBJECT
public:
    // `options` and `optionsFile` are the window's, and outlive this; the
    // [rotator] warnings join options' own, for the caller to say.
    RotatorControl(MapView& view, QMainWindow& window, Options& options, SettingsFile& optionsFile);

    // Whether Stop can be sent now: the rotator is linked.
    bool Linked() const;
    void AskAddress();
    void AskBeamWidth();
    void Stop();

signals:
    // Linked() may have changed.
    void linkChanged();

private:
    void Connect();
    void TurnTo(double bearingDeg);
    void ShowState();
    void ShowBeam();
    void Say(const QString& message);
    void Save();
    QLabel& Status();

    MapView& m_view;
    QMainWindow& m_window;
    Options& m_options;
    SettingsFile& m_optionsFile;
    EventLoopClock m_clock;
    RotatorClient m_client;
    QLabel* m_status = nullptr;  // made with the first address
    QString m_address;           // HOST:PORT, or empty: no rotator
    double m_beamWidthDeg = kDefaultBeamWidthDeg;
    std::optional<AntennaBeam> m_shownBeam;
};
