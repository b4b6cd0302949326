#include "app/MainFrame.h"

namespace {
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 450;
}  // namespace

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.cx = kWindowWidth;
    cs.cy = kWindowHeight;
    cs.addToTitle = false;
    return CFrameWnd::PreCreateWindow(cs);
}
