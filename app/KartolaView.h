#pragma once

#include "framework/View.h"
#include "geo/MapFrame.h"
#include "settings/MapSettings.h"

// The map view: holds the settings and the frame of its last drawing pass,
// and draws the map on every paint and printed page.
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

    bool OnCmdMsg(UINT command, bool run, bool& enabled) override;
    void OnLocation();
    void OnRedraw();

    MapSettings& Settings() { return m_settings; }
    const MapFrame& Frame() const { return m_frame; }

private:
    MapSettings m_settings;
    MapFrame m_frame;
};
