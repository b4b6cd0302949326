#include "app/KartolaView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "app/KartolaResources.h"
#include "app/LocationDlg.h"
#include "app/MapReadout.h"
#include "cli/DataFiles.h"
#include "framework/AppServices.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "text/CoordinateText.h"

CKartolaView::CKartolaView(CAppServices& app) : CView(app), m_readout(new MapReadout(this)) {
    m_settings.Load();
    setMouseTracking(true);
    // The Menu key reaches the view's context menu.
    setFocusPolicy(Qt::StrongFocus);
}

bool CKartolaView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszName = QStringLiteral("testing");
    return CView::PreCreateWindow(cs);
}

void CKartolaView::OnDraw(CDC* pDC) { DrawMap(pDC); }

namespace {

// world.vec of the current folder, else the world data shipped with us.
std::string VectorFilePath() { return FindDataFilePath("world.vec"); }

}  // namespace

int CKartolaView::DrawMap(CDC* pDC) {
    return DrawMapWithPaths(*pDC, MapRequestFromSettings(m_settings),
                            CaptionFromSettings(m_settings), m_frame, VectorFilePath(),
                            m_pathTargets);
}

std::function<void(CDC*)> CKartolaView::PrepareScreenPass() {
    const std::string vectorPath = VectorFilePath();
    QPointer<CKartolaView> view(this);
    return [settings = m_settings, targets = m_pathTargets, vectorPath, view](CDC* dc) {
        MapFrame frame;
        const MapRequest request = MapRequestFromSettings(settings);
        const bool drawn = DrawMapWithPaths(*dc, request, CaptionFromSettings(settings), frame,
                                            vectorPath, targets) == 0;
        // Queued ahead of the picture, so it is here when the picture is.
        QMetaObject::invokeMethod(
            qApp,
            [view, frame, drawn, mapType = request.mapType] {
                if (!view) return;
                view->m_frame = frame;
                view->m_passMap.reset();
                if (drawn) view->m_passMap = DrawnMap{frame, mapType, {}};
            },
            Qt::QueuedConnection);
    };
}

void CKartolaView::OnPictureShown() {
    m_shownMap.reset();
    if (m_passMap && !Picture().isNull()) {
        m_shownMap = m_passMap;
        m_shownMap->pictureSize = Picture().size();
    }
    m_passMap.reset();
    if (m_pointer) m_readout->Follow(m_shownMap, *m_pointer);
}

void CKartolaView::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position().toPoint();
    m_readout->Follow(m_shownMap, *m_pointer);
    CView::mouseMoveEvent(event);
}

void CKartolaView::leaveEvent(QEvent* event) {
    m_pointer.reset();
    m_readout->hide();
    CView::leaveEvent(event);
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
        App().ShowMessage(
            QStringLiteral("Cannot save world.loc: %1.").arg(QString::fromLocal8Bit(why)));
    }
    Invalidate(true);
}

void CKartolaView::OnRedraw() { Invalidate(true); }

void CKartolaView::PathToHere(QPoint point) {
    const auto target = m_shownMap ? m_shownMap->PositionAt(point) : std::nullopt;
    if (!target) return;
    m_pathTargets.push_back(*target);
    Invalidate(true);
}

void CKartolaView::ClearPath() {
    if (m_pathTargets.empty()) return;
    m_pathTargets.clear();
    Invalidate(true);
}

void CKartolaView::CentreMapHere(QPoint point) {
    const auto home = m_shownMap ? m_shownMap->PositionAt(point) : std::nullopt;
    if (!home) return;
    MapSettings::SetText(m_settings.m_szLatitude, FormatLatitude(home->latDeg));
    MapSettings::SetText(m_settings.m_szLongitude, FormatLongitude(home->lonDeg));
    Invalidate(true);
}

void CKartolaView::CopyPosition(QPoint point) {
    const auto text = m_shownMap ? m_shownMap->ReadoutAt(point) : std::nullopt;
    if (text) QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
}

void CKartolaView::ShowMapMenu(QPoint point, QPoint globalPoint) {
    const bool onWorld = m_shownMap && m_shownMap->PositionAt(point).has_value();
    QMenu menu(this);
    menu.addAction(QStringLiteral("Path to here"), this, [this, point] { PathToHere(point); })
        ->setEnabled(onWorld);
    menu.addAction(QStringLiteral("Clear path"), this, &CKartolaView::ClearPath)
        ->setEnabled(!m_pathTargets.empty());
    menu.addAction(QStringLiteral("Centre map here"), this, [this, point] { CentreMapHere(point); })
        ->setEnabled(onWorld);
    // No readout while the settings put home off the earth.
    menu.addAction(QStringLiteral("Copy position"), this, [this, point] { CopyPosition(point); })
        ->setEnabled(onWorld && m_shownMap->ReadoutAt(point).has_value());
    menu.exec(globalPoint);
}

QPoint CKartolaView::KeyboardMenuPoint() const { return m_pointer.value_or(rect().center()); }

void CKartolaView::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint point =
        event->reason() == QContextMenuEvent::Mouse ? event->pos() : KeyboardMenuPoint();
    ShowMapMenu(point, mapToGlobal(point));
}

void CKartolaView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Menu) {
        CView::keyPressEvent(event);
        return;
    }
    ShowMapMenu(KeyboardMenuPoint(), mapToGlobal(KeyboardMenuPoint()));
}
