#pragma once

#include <QImage>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cli/TableChoice.h"
#include "device/DeviceContext.h"
#include "geo/LatLon.h"
#include "geo/MapFrame.h"
#include "render/BeamWedgeOverlay.h"
#include "render/MapLabels.h"
#include "settings/LabelChoice.h"
#include "settings/MapSettings.h"
#include "settings/RingChoice.h"
#include "shell/DrawnMap.h"

class MagneticDeclination;
class MapReadout;

// Magnetic bearings for a pass: the declination at home and the instant it
// is for.
struct MagneticAtPass {
    double declinationDeg = 0;
    std::int64_t utcSeconds = 0;
};

// What a pass draws over the map of the settings, as the user chose it in
// the window: the grey line's instant, magnetic bearings, the antenna's
// beam and the rings.
struct ViewChoices {
    std::optional<std::int64_t> sunUtcSeconds;
    std::optional<MagneticAtPass> magnetic;
    std::optional<AntennaBeam> beam;
    RingChoice rings;
    // The names shown over the map and what they are read from.
    LabelChoice labels;
    std::shared_ptr<const MapLabelData> labelData;
};

// The map view: holds the settings and the frame of its last drawing pass,
// and draws the map with the paths the user asked for over it, on printed
// pages on the window's thread and on the screen by a pass on a drawing
// thread whenever it is redrawn or resized. The window shows the last
// finished picture meanwhile, so input is answered while a large map
// draws; at most one pass runs, and the sizes and redraws that come during
// it are drawn by one more pass. The drawing thread lives as long as the
// view, so closing the window mid-pass ends the pass and joins the thread. The pointer's readout
// and the context menu read the picture on the screen with the frame that drew it.
class MapView : public QWidget {
    Q_OBJECT
public:
    // With the default settings; the main window fills them from the file
    // in use before the first pass.
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    // One drawing pass with the settings as they are now; 1 when world.vec
    // cannot be opened, else 0.
    int DrawMap(CDC& dc);
    // The whole view is drawn afresh.
    void Redraw();

    // The context menu's commands, for a point of the view. A point off
    // the picture on the screen, or off its world, does nothing.
    // The great-circle path from home to the point, kept over the map until
    // cleared.
    void PathToHere(QPoint point);
    void ClearPath();
    // A path drawn to `target`, as "Path to here" draws one; the path at
    // `index` of PathTargets taken away.
    void AddPath(LatLon target);
    void RemovePath(std::size_t index);
    // The point becomes home for this run, as the Location dialog makes it
    // without "Save".
    void CentreMapHere(QPoint point);
    // The point's readout onto the clipboard.
    void CopyPosition(QPoint point);

    // The instant of the grey line drawn over the map, or none: without
    // one the map is drawn as it always was.
    void SetSunInstant(std::optional<std::int64_t> sunUtcSeconds) {
        m_sunUtcSeconds = sunUtcSeconds;
    }
    std::optional<std::int64_t> SunInstant() const { return m_sunUtcSeconds; }
    // The names drawn over the map and the data they are read from.
    void SetLabels(const LabelChoice& choice, std::shared_ptr<const MapLabelData> labelData) {
        m_labelChoice = choice;
        m_labelData = std::move(labelData);
    }

    // Magnetic bearings by `model` beside the true ones, in the readout, the
    // path labels and the caption; null: true bearings only. They are for
    // the grey line's instant when it has one, else for now.
    void SetMagneticModel(std::shared_ptr<const MagneticDeclination> model) {
        m_magneticModel = std::move(model);
    }
    // The declination at home and its instant, as a pass would draw them
    // now; none without magnetic bearings or with a home off the earth.
    std::optional<MagneticAtPass> MagneticNow() const;
    // All the choices a pass would draw with now.
    ViewChoices Choices() const;
    // How the texts of a place seen from home read with those choices: the
    // unit, and magnetic bearings beside the true ones.
    PathTextStyle TextStyle() const;
    // The antenna's beam drawn over the map, or none (the map as it always
    // was). Drawn from the next redraw on.
    void SetBeam(std::optional<AntennaBeam> beam) { m_beam = beam; }
    // What turns the antenna to a true bearing. With one, Ctrl+click turns
    // to the point's short path and the context menu offers both paths to
    // the point, or to a drawn path's target under it; without, neither.
    using AntennaTurner = std::function<void(double bearingDeg)>;
    void SetAntennaTurner(AntennaTurner turner) { m_turner = std::move(turner); }
    // The unit and the range rings the map is drawn with.
    void SetRings(const RingChoice& rings) { m_rings = rings; }
    const RingChoice& Rings() const { return m_rings; }

    MapSettings& Settings() { return m_settings; }
    const MapSettings& Settings() const { return m_settings; }
    // The bearing table printed with the map; none until one is chosen.
    void SetPrintedTable(const TableChoice& table) { m_printedTable = table; }
    const TableChoice& PrintedTable() const { return m_printedTable; }
    const MapFrame& Frame() const { return m_frame; }
    // The targets of the paths drawn over the map.
    const std::vector<LatLon>& PathTargets() const { return m_pathTargets; }
    // The map of the picture on the screen; none before the first pass ends
    // or when it drew no map.
    const std::optional<DrawnMap>& ShownMap() const { return m_shownMap; }
    const MapReadout& Readout() const { return *m_readout; }

    // Screen passes started so far, and whether one is running or due.
    int PassCount() const { return m_passes; }
    // The last finished picture; null while a redraw found no memory.
    const QImage& Picture() const { return m_picture; }
    bool IsDrawing() const;

protected:
    // The picture a screen pass draws into, of `size` pixels, made on the
    // drawing thread; null when there is no memory for it.
    virtual QImage NewPicture(QSize size) const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StartScreenPass();
    void OnScreenPassDone(const QImage& picture, int generation);
    void OnScreenPassFailed(QSize size, int generation);
    // The view's size, capped on each side as the command line caps --size.
    QSize PictureSize() const;
    qreal PictureRatio() const;
    void ShowMapMenu(QPoint point);
    void AddTurnItems(QMenu& menu, QPoint point);
    // The place a turn at `point` aims at: a drawn path's target whose mark
    // is under it, else the point's position; none off the world.
    std::optional<LatLon> TurnTargetAt(QPoint point) const;
    // Where the Menu key opens the menu: at the pointer when it is over the
    // view, else in the middle of it.
    QPoint KeyboardMenuPoint() const;

    MapSettings m_settings;
    MapFrame m_frame;
    std::vector<LatLon> m_pathTargets;
    std::optional<std::int64_t> m_sunUtcSeconds;
    std::shared_ptr<const MagneticDeclination> m_magneticModel;
    std::optional<AntennaBeam> m_beam;
    AntennaTurner m_turner;
    RingChoice m_rings;
    TableChoice m_printedTable;
    LabelChoice m_labelChoice;
    std::shared_ptr<const MapLabelData> m_labelData = std::make_shared<const MapLabelData>();
    std::optional<DrawnMap> m_passMap;   // of the pass that last ended drawing
    std::optional<DrawnMap> m_shownMap;  // of the picture on the screen
    MapReadout* m_readout;
    std::optional<QPoint> m_pointer;  // over the view, where it was last seen

    QImage m_picture;    // the last finished screen pass
    QSize m_failedSize;  // a picture size there was no memory for
    int m_pictureGeneration = -1;
    int m_generation = 0;  // counts redraws
    int m_passes = 0;
    bool m_passRunning = false;
    QThreadPool m_drawing;  // one thread, kept for the view's life
    std::shared_ptr<std::atomic<bool>> m_clickWaiting;
};
