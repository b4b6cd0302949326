#pragma once

#include <optional>
#include <vector>

#include "app/DrawnMap.h"
#include "framework/View.h"
#include "geo/LatLon.h"
#include "geo/MapFrame.h"
#include "settings/MapSettings.h"

class MapReadout;

// The map view: holds the settings and the frame of its last drawing pass,
// and draws the map on every paint and printed page, with the paths the
// user asked for over it. The pointer's readout and the context menu read
// the picture on the screen with the frame that drew it.
class CKartolaView : public CView {
    Q_OBJECT
public:
    // Fills the settings from world.loc in the current folder, or the
    // defaults.
    explicit CKartolaView(CAppServices& app);

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    // A screen pass with a copy of the settings, as they are now.
    std::function<void(CDC*)> PrepareScreenPass() override;
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // One drawing pass; 1 when world.vec cannot be opened, else 0.
    int DrawMap(CDC* pDC);

    // The context menu's commands, for a point of the view. A point off
    // the picture on the screen, or off its world, does nothing.
    // The great-circle path from home to the point, kept over the map until
    // cleared.
    void PathToHere(QPoint point);
    void ClearPath();
    // The point becomes home for this run, as the Location dialog makes it
    // without "Save".
    void CentreMapHere(QPoint point);
    // The point's readout onto the clipboard.
    void CopyPosition(QPoint point);

    // The targets of the paths drawn over the map.
    const std::vector<LatLon>& PathTargets() const { return m_pathTargets; }
    // The map of the picture on the screen; none before the first pass ends
    // or when it drew no map.
    const std::optional<DrawnMap>& ShownMap() const { return m_shownMap; }
    const MapReadout& Readout() const { return *m_readout; }

    bool OnCmdMsg(UINT command, bool run, bool& enabled) override;
    void OnLocation();
    void OnRedraw();

    MapSettings& Settings() { return m_settings; }
    const MapFrame& Frame() const { return m_frame; }

protected:
    void OnPictureShown() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowMapMenu(QPoint point, QPoint globalPoint);
    // Where the Menu key opens the menu: at the pointer when it is over the
    // view, else in the middle of it.
    QPoint KeyboardMenuPoint() const;

    MapSettings m_settings;
    MapFrame m_frame;
    std::vector<LatLon> m_pathTargets;
    std::optional<DrawnMap> m_passMap;   // of the pass that last ended drawing
    std::optional<DrawnMap> m_shownMap;  // of the picture on the screen
    MapReadout* m_readout;
    std::optional<QPoint> m_pointer;  // over the view, where it was last seen
};
