#pragma once

#include "framework/FrameWnd.h"

// The main window: 400 x 450, captioned "Kartola" whatever the document,
// no toolbar, no status bar.
class CMainFrame : public CFrameWnd {
    Q_OBJECT
public:
    using CFrameWnd::CFrameWnd;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
};
