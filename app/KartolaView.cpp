#include "app/KartolaView.h"

#include <QApplication>
#include <QPointer>

#include "app/DataFiles.h"
#include "app/LocationDlg.h"
#include "app/KartolaResources.h"
#include "framework/AppServices.h"
#include "render/MapPass.h"

CKartolaView::CKartolaView(CAppServices& app) : CView(app) { m_settings.Load(); }

bool CKartolaView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszName = QStringLiteral("testing");
    return CView::PreCreateWindow(cs);
}

void CKartolaView::OnDraw(CDC* pDC) { DrawMap(pDC); }

namespace {

// world.vec of the current folder, else the world data shipped with us.
std::string VectorFilePath() { return FindDataFilePath("world.vec"); }

}  // namespace

int CKartolaView::DrawMap(CDC* pDC) { return ::DrawMap(*pDC, m_settings, m_frame, VectorFilePath()); }

std::function<void(CDC*)> CKartolaView::PrepareScreenPass() {
    const std::string vectorPath = VectorFilePath();
    QPointer<CKartolaView> view(this);
    return [settings = m_settings, vectorPath, view](CDC* dc) {
        MapFrame frame;
        ::DrawMap(*dc, settings, frame, vectorPath);
        QMetaObject::invokeMethod(
            qApp, [view, frame] { if (view) view->m_frame = frame; }, Qt::QueuedConnection);
    };
}

bool CKartolaView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CKartolaView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CKartolaView::OnEndPrinting(CDC*, CPrintInfo*) {}

bool CKartolaView::OnCmdMsg(UINT command, bool run, bool& enabled) {
    static constexpr CommandEntry<CKartolaView> kCommands[] = {
        {ID_LOCATION, &CKartolaView::OnLocation},
        {ID_REDRAW, &CKartolaView::OnRedraw},
        {ID_FILE_PRINT, &CKartolaView::OnFilePrint},
        {ID_FILE_PRINT_DIRECT, &CKartolaView::OnFilePrintDirect},
        {ID_FILE_PRINT_PREVIEW, nullptr},  // nothing issues it: no preview
        {ID_NEXT_PANE, nullptr, &CKartolaView::OnPanesEnabled},
        {ID_PREV_PANE, nullptr, &CKartolaView::OnPanesEnabled},
    };
    return DispatchCommand<CKartolaView>(this, kCommands, command, run, enabled);
}

void CKartolaView::OnLocation() {
    CLocationDlg dlg(App(), nullptr);
    CLocationDlg::LoadText(m_settings.m_szLocation, dlg.m_strLocation, dlg.m_originalLocation);
    CLocationDlg::LoadText(m_settings.m_szLatitude, dlg.m_strLatitude, dlg.m_originalLatitude);
    CLocationDlg::LoadText(m_settings.m_szLongitude, dlg.m_strLongitude, dlg.m_originalLongitude);
    CLocationDlg::LoadText(m_settings.m_szRadius, dlg.m_strRadius, dlg.m_originalRadius);
    dlg.m_bContinents = m_settings.m_bContinents;
    dlg.m_bBorders = m_settings.m_bBorders;
    dlg.m_bLakes = m_settings.m_bLakes;
    dlg.m_bDegrees = m_settings.m_bDegrees;
    dlg.m_bRedLettering = m_settings.m_bRedLettering;
    dlg.m_nMapType = m_settings.m_nMapType;
    dlg.m_bThickLines = m_settings.m_bThickLines;

    if (dlg.DoModal() != IDOK) return;

    MapSettings::SetText(m_settings.m_szLocation,
                         CLocationDlg::StoredText(dlg.m_strLocation, dlg.m_originalLocation));
    MapSettings::SetText(m_settings.m_szLatitude,
                         CLocationDlg::StoredText(dlg.m_strLatitude, dlg.m_originalLatitude));
    MapSettings::SetText(m_settings.m_szLongitude,
                         CLocationDlg::StoredText(dlg.m_strLongitude, dlg.m_originalLongitude));
    MapSettings::SetText(m_settings.m_szRadius,
                         CLocationDlg::StoredText(dlg.m_strRadius, dlg.m_originalRadius));
    m_settings.m_bContinents = dlg.m_bContinents;
    m_settings.m_bBorders = dlg.m_bBorders;
    m_settings.m_bLakes = dlg.m_bLakes;
    m_settings.m_bDegrees = dlg.m_bDegrees;
    m_settings.m_nMapType = dlg.m_nMapType;
    m_settings.m_bThickLines = dlg.m_bThickLines;
    m_settings.m_bRedLettering = dlg.m_bRedLettering;
    std::string why;
    if (dlg.m_bSave && !m_settings.Save("world.loc", why)) {
        App().ShowMessage(QStringLiteral("Cannot save world.loc: %1.").arg(QString::fromLocal8Bit(why)));
    }
    Invalidate(true);
}

void CKartolaView::OnRedraw() { Invalidate(true); }
