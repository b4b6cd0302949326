/*
 * Keeps a picture of the map in step with the view's settings and answers the pointer from it. A
 * change of settings or choices becomes visible through Redraw, which raises m_generation; the
 * paint that follows shows the last picture and starts a pass if that picture is stale. The pass
 * works on the pool thread from copies, then posts its image back, and OnScreenPassDone installs
 * it on the window's thread and repaints, which starts another pass if more changed meanwhile.
 * Mouse and menu code reads m_shownMap, not m_settings, so positions and bearings belong to the
 * picture the user sees. The atomic m_clickWaiting is shared by both threads and lets the window's
 * thread cut a pass short.
 */
#include "shell/MapView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "cli/DataFiles.h"
#include "device/QtDeviceContext.h"
#include "geo/MagneticDeclination.h"
#include "render/MapLabels.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "shell/MapReadout.h"
#include "shell/WindowData.h"
#include "text/CoordinateText.h"
#include "text/PathText.h"

using win::HCURSOR;
using win::IDC_WAIT;
using win::LoadCursor;

namespace {

// The window's device, drawn on the drawing thread: the screen's facts,
// the application's wait cursor, and the left clicks made on the view
// since the pass began.
class WindowDeviceContext : public QtDeviceContext {
public:
    WindowDeviceContext(QPainter& painter, const Facts& facts,
                        std::shared_ptr<std::atomic<bool>> clickWaiting)
        : QtDeviceContext(painter, facts), m_clickWaiting(std::move(clickWaiting)) {}
    // Gives back the wait cursors still outstanding when a pass ends early. Qt stacks override
    // cursors, so each one set needs its own restore or the application would keep the wait
    // cursor.
    ~WindowDeviceContext() override {
        while (m_overrides-- > 0) PostCursor(false);
    }

    // The wait cursor pushes one override and another cursor pops one, if there is one to pop. The
    // count stays on the drawing thread; only the change itself is posted.
    HCURSOR SetCursor(HCURSOR cursor) override {
        if (cursor == LoadCursor(IDC_WAIT)) {
            PostCursor(true);
            ++m_overrides;
        } else if (m_overrides > 0) {
            PostCursor(false);
            --m_overrides;
        }
        return QtDeviceContext::SetCursor(cursor);
    }

    // Reading the flag does not clear it: after one click each later query in the same pass also
    // answers 1, until StartScreenPass resets it.
    int PeekLeftButtonDown() override { return m_clickWaiting->load() ? 1 : 0; }
    // A click, or the window closing, ends even a long record at once.
    bool QueryAbort() override { return m_clickWaiting->load(); }

private:
    // The cursor belongs to the window's thread.
    static void PostCursor(bool wait) {
        // Queued calls from one thread to one receiver run in the order posted, so a restore
        // cannot overtake the wait cursor it undoes.
        QMetaObject::invokeMethod(
            qApp,
            [wait] {
                if (wait) {
                    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                } else {
                    QGuiApplication::restoreOverrideCursor();
                }
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<std::atomic<bool>> m_clickWaiting;
    int m_overrides = 0;
};

// Pixels from a path's target mark within which a right-click means it.
constexpr int kMarkReach = 8;

// One pass of the map with its paths and what the user chose to draw over
// it.
int DrawViewMap(CDC& dc, const MapSettings& settings, const ViewChoices& choices, MapFrame& frame,
                const std::string& vectorPath, const std::vector<LatLon>& targets) {
    // Works only from its arguments, so the drawing thread can run it while the view's members
    // change. The steps below add to one request and caption, which must be complete before
    // DrawLabelledMap.
    MapRequest request = MapRequestFromSettings(settings);
    Caption caption = CaptionFromSettings(settings);
    // Declared outside the if, as magneticLine is, so the text lives until DrawLabelledMap has
    // returned.
    std::string sunLine;
    if (choices.sunUtcSeconds) AddGreyLine(*choices.sunUtcSeconds, request, caption, sunLine);
    std::string magneticLine;
    if (const auto& magnetic = choices.magnetic) {
        AddMagnetic(magnetic->declinationDeg, magnetic->utcSeconds, request, caption, magneticLine);
    }
    if (choices.beam) AddBeam(*choices.beam, request);
    AddRings(choices.rings, request);
    ApplyLabelChoice(choices.labels, request);
    // labelData is dereferenced without a test, so it must not be null even when no names are
    // chosen; the view starts with an empty MapLabelData for this.
    return DrawLabelledMap(dc, request, caption, frame, vectorPath, targets, *choices.labelData);
}

PathTextStyle StyleOf(std::optional<MagneticAtPass> magnetic) {
    PathTextStyle style;
    if (magnetic) style.declinationDeg = magnetic->declinationDeg;
    return style;
}

// Home comes from the frame of the pass, because the settings may already name another home than
// the one the picture was drawn for.
LatLon HomeOf(const DrawnMap& map) { return {map.frame.m_dHomeLat, map.frame.m_dHomeLon}; }

// Both paths from the home a map was drawn for, on WGS84 as the readout
// gives them.
HomePath PathFrom(const DrawnMap& map, LatLon target) { return PathFromHome(HomeOf(map), target); }

// world.vec of the current folder, else the world data shipped with us.
std::string VectorFilePath() { return FindDataFilePath("world.vec"); }

}  // namespace

MapView::MapView(QWidget* parent)
    : QWidget(parent),
      m_readout(new MapReadout(this)),
      m_clickWaiting(std::make_shared<std::atomic<bool>>(false)) {
    // One thread makes passes run one after another, and the expiry of -1 keeps it from ending
    // when idle.
    m_drawing.setMaxThreadCount(1);
    m_drawing.setExpiryTimeout(-1);
    setObjectName(QStringLiteral("testing"));  // the view's name since the first version
    // Qt then does not clear the background before a paint, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    // Without tracking, Qt sends move events only while a button is held, and the readout would
    // not follow a free pointer.
    setMouseTracking(true);
    // The Menu key reaches the view's context menu.
    setFocusPolicy(Qt::StrongFocus);
}

MapView::~MapView() {
    m_clickWaiting->store(true);  // the records stop; the pass ends soon
    // The pass calls NewPicture through `this`, so it must end before the members go. A result it
    // has already posted finds its QPointer null and is dropped.
    m_drawing.waitForDone();
}

// Runs at once on the caller's thread and replaces m_frame, but leaves m_shownMap alone, so the
// readout still matches the picture on the screen.
int MapView::DrawMap(CDC& dc) {
    return DrawViewMap(dc, m_settings, Choices(), m_frame, VectorFilePath(), m_pathTargets);
}

ViewChoices MapView::Choices() const {
    return {m_sunUtcSeconds, MagneticNow(), m_beam, m_rings, m_labelChoice, m_labelData};
}

PathTextStyle MapView::TextStyle() const {
    PathTextStyle style = StyleOf(MagneticNow());
    style.unit = m_rings.unit;
    return style;
}

std::optional<MagneticAtPass> MapView::MagneticNow() const {
    if (!m_magneticModel) return std::nullopt;
    const MapRequest request = MapRequestFromSettings(m_settings);
    const LatLon home{request.homeLatDeg, request.homeLonDeg};
    if (!IsOnEarth(home)) return std::nullopt;
    // Without a grey line the clock is read anew at each call, so two calls can give different
    // instants. A pass takes its value once, through Choices.
    const std::int64_t utcSeconds = m_sunUtcSeconds.value_or(QDateTime::currentSecsSinceEpoch());
    return MagneticAtPass{m_magneticModel->DeclinationDeg(home, utcSeconds), utcSeconds};
}

void MapView::Redraw() {
    // update only schedules a paint, so several redraws before it cost one pass: a count going
    // from 3 to 5 leaves a picture of generation 3 stale just once.
    ++m_generation;
    update();
}

QSize MapView::PictureSize() const {
    // The lower bound of 1 keeps a view with no width or height from asking for an empty image,
    // which would look like a lack of memory.
    return QSize(std::clamp(width(), 1, kMaxImageSide), std::clamp(height(), 1, kMaxImageSide));
}

qreal MapView::PictureRatio() const {
    // Drawn at the screen's own pixels, so text and coasts stay sharp on a
    // HiDPI screen; the pass still sees the view's size. The cap holds for
    // the pixels.
    const QSize size = PictureSize();
    // PictureSize has already capped both sides, so this is at least 1. At a screen ratio of 2 an
    // 800 by 600 view gets 1600 by 1200 pixels, unless the longer side would pass the cap.
    const qreal capRatio = qreal(kMaxImageSide) / std::max(size.width(), size.height());
    return std::max(qreal(1), std::min(devicePixelRatioF(), capRatio));
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // m_failedSize is invalid (-1 by -1) unless a pass failed, so it cannot equal a real picture
    // size. The early return also keeps a repaint from trying the same size again.
    if (m_failedSize == PictureSize()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromLatin1(kNoMemoryText));
        return;
    }
    if (!m_picture.isNull()) painter.drawImage(0, 0, m_picture);
    if (IsDrawing()) StartScreenPass();
}

QImage MapView::NewPicture(QSize size) const { return QImage(size, QImage::Format_RGB32); }

bool MapView::IsDrawing() const {
    if (m_passRunning) return true;
    if (m_failedSize == PictureSize()) return false;  // until the next resize
    // A pass is due when the redraw count, the size or the ratio differs. The first paint
    // qualifies because the generations start at -1 and 0. Rounding keeps fractional ratios from
    // looping: 801 at 1.25 gives 1001 pixels, which is 800.8 back and rounds to 801.
    return m_pictureGeneration != m_generation ||
           m_picture.deviceIndependentSize().toSize() != PictureSize() ||
           m_picture.devicePixelRatio() != PictureRatio();
}

void MapView::StartScreenPass() {
    if (m_passRunning) return;  // its end starts the next pass if this one is still due
    m_passRunning = true;
    ++m_passes;
    // Cleared before the pass is queued, so a click that stopped the previous pass does not stop
    // this one too.
    m_clickWaiting->store(false);
    // The count at the start travels with the pass. A Redraw during it moves m_generation on, so
    // the finished picture is shown but counts as stale.
    const int generation = m_generation;
    QtDeviceContext::Facts facts;
    const QScreen* display = screen();
    // A display of depth 8 reports 1 << 8 = 256 colours; a deeper one reports -1.
    facts.numColors = display && display->depth() <= 8 ? 1 << display->depth() : -1;
    facts.horzRes = display ? display->geometry().width() : width();
    facts.vertRes = display ? display->geometry().height() : height();
    const QSize size = PictureSize();
    const qreal ratio = PictureRatio();
    facts.client = CRect{0, 0, std::min(width(), size.width()), std::min(height(), size.height())};
    // The pass reads its own copy of what it draws: the settings may change
    // while it runs.
    auto clickWaiting = m_clickWaiting;
    QPointer<MapView> view(this);
    // The captures are evaluated here, on the window's thread, so settings, targets and choices
    // all belong to the same moment.
    m_drawing.start([=, this, settings = m_settings, targets = m_pathTargets, choices = Choices(),
                     vectorPath = VectorFilePath()] {
        QImage picture = NewPicture((QSizeF(size) * ratio).toSize());
        if (picture.isNull()) {  // no memory for it
            QMetaObject::invokeMethod(
                qApp,
                [view, size, generation] {
                    if (view) view->OnScreenPassFailed(size, generation);
                },
                Qt::QueuedConnection);
            return;
        }
        // Set before the painter opens, so the pass draws in the view's pixels while the image
        // holds the finer ones.
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::white);
        MapFrame frame;
        bool drawn = false;
        const MapType mapType = MapRequestFromSettings(settings).mapType;
        {
            // The block ends dc first, which posts its cursor restores, and then the painter,
            // which must let go of the picture before it is handed over.
            QPainter painter(&picture);
            WindowDeviceContext dc(painter, facts, clickWaiting);
            drawn = DrawViewMap(dc, settings, choices, frame, vectorPath, targets) == 0;
        }
        // Posted to qApp because the view may be gone by the time it runs; the QPointer is tested
        // on the window's thread, where the view is destroyed.
        QMetaObject::invokeMethod(
            qApp,
            [view, picture, generation, frame, drawn, mapType, magnetic = choices.magnetic] {
                if (!view) return;
                view->m_frame = frame;
                view->m_passMap.reset();
                // When the map could not be drawn m_passMap stays empty, so the picture is shown
                // but gives no positions.
                if (drawn) view->m_passMap = DrawnMap{frame, mapType, {}, StyleOf(magnetic)};
                view->OnScreenPassDone(picture, generation);
            },
            Qt::QueuedConnection);
    });
}

void MapView::OnScreenPassDone(const QImage& picture, int generation) {
    // Cleared before the repaint asked for below, because StartScreenPass does nothing while it is
    // set.
    m_passRunning = false;
    m_failedSize = QSize();
    m_picture = picture;
    m_pictureGeneration = generation;
    m_shownMap.reset();
    if (m_passMap && !m_picture.isNull()) {
        m_shownMap = m_passMap;
        m_shownMap->pictureSize = m_picture.deviceIndependentSize().toSize();
    }
    m_passMap.reset();
    // The pointer may be at rest while the map under it changed, and no move event would refresh
    // the readout.
    if (m_pointer) m_readout->Follow(m_shownMap, *m_pointer);
    update();
}

void MapView::OnScreenPassFailed(QSize size, int generation) {
    // Must come before m_failedSize is set, since OnScreenPassDone clears it. The null picture
    // also drops m_shownMap, so the menu and readout find no world.
    OnScreenPassDone(QImage(), generation);
    m_failedSize = size;
}

void MapView::mousePressEvent(QMouseEvent* event) {
    // Ends the running pass early. What it had drawn is installed as a finished picture, and no
    // new pass follows unless a redraw or resize came meanwhile.
    if (event->button() == Qt::LeftButton && m_passRunning) m_clickWaiting->store(true);
    const bool turn = event->button() == Qt::LeftButton &&
                      event->modifiers().testFlag(Qt::ControlModifier) && m_turner;
    const auto target = turn ? TurnTargetAt(event->position().toPoint()) : std::nullopt;
    // A target exists only when m_shownMap does, as TurnTargetAt gives none without it.
    if (target) m_turner(PathFrom(*m_shownMap, *target).shortBearingDeg);
    QWidget::mousePressEvent(event);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position().toPoint();
    m_readout->Follow(m_shownMap, *m_pointer);
    QWidget::mouseMoveEvent(event);
}

void MapView::leaveEvent(QEvent* event) {
    m_pointer.reset();
    m_readout->hide();
    QWidget::leaveEvent(event);
}

void MapView::PathToHere(QPoint point) {
    const auto target = m_shownMap ? m_shownMap->PositionAt(point) : std::nullopt;
    if (target) AddPath(*target);
}

void MapView::AddPath(LatLon target) {
    m_pathTargets.push_back(target);
    Redraw();
}

void MapView::RemovePath(std::size_t index) {
    // An index past the end is ignored and costs no pass.
    if (index >= m_pathTargets.size()) return;
    m_pathTargets.erase(m_pathTargets.begin() + static_cast<std::ptrdiff_t>(index));
    Redraw();
}

void MapView::ClearPath() {
    if (m_pathTargets.empty()) return;
    m_pathTargets.clear();
    Redraw();
}

void MapView::CentreMapHere(QPoint point) {
    const auto home = m_shownMap ? m_shownMap->PositionAt(point) : std::nullopt;
    if (!home) return;
    // Home passes through the settings' text, so it is kept only as finely as the format writes
    // it. The path targets stay and are drawn from the new home.
    MapSettings::SetText(m_settings.m_szLatitude, FormatLatitude(home->latDeg));
    MapSettings::SetText(m_settings.m_szLongitude, FormatLongitude(home->lonDeg));
    Redraw();
}

void MapView::CopyPosition(QPoint point) {
    const auto text = m_shownMap ? m_shownMap->ReadoutAt(point) : std::nullopt;
    if (text) QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
}

void MapView::ShowMapMenu(QPoint point) {
    // Decides only what is greyed. The picture can change while the menu is open, so the commands
    // look the point up again when chosen.
    const bool onWorld = m_shownMap && m_shownMap->PositionAt(point).has_value();
    QMenu menu(this);
    menu.addAction(QStringLiteral("Path to here"), this, [this, point] { PathToHere(point); })
        ->setEnabled(onWorld);
    menu.addAction(QStringLiteral("Clear path"), this, &MapView::ClearPath)
        ->setEnabled(!m_pathTargets.empty());
    menu.addAction(QStringLiteral("Centre map here"), this, [this, point] { CentreMapHere(point); })
        ->setEnabled(onWorld);
    // No readout while the settings put home off the earth.
    menu.addAction(QStringLiteral("Copy position"), this, [this, point] { CopyPosition(point); })
        ->setEnabled(onWorld && m_shownMap->ReadoutAt(point).has_value());
    if (m_turner) AddTurnItems(menu, point);
    menu.exec(mapToGlobal(point));
}

void MapView::AddTurnItems(QMenu& menu, QPoint point) {
    const std::optional<LatLon> target = TurnTargetAt(point);
    // Worked out once and captured by value, so the antenna turns to the bearing the item shows
    // even if the map is redrawn while the menu is open. Without a target the empty path is never
    // used, as both items are disabled.
    const HomePath path = target ? PathFrom(*m_shownMap, *target) : HomePath{};
    // Off the world there is no bearing to give: the items say so by
    // standing greyed without one.
    const auto bearing = [&target](const char* way, double bearingDeg) {
        if (!target) return QString();
        return QStringLiteral(" (%1 %2°)")
            .arg(QLatin1String(way), QString::fromStdString(Bearing(bearingDeg)));
    };
    menu.addSeparator();
    menu.addAction(QStringLiteral("Turn antenna here") + bearing("SP", path.shortBearingDeg), this,
                   [this, path] { m_turner(path.shortBearingDeg); })
        ->setEnabled(target.has_value());
    menu.addAction(QStringLiteral("Turn antenna, long path") + bearing("LP", path.longBearingDeg),
                   this, [this, path] { m_turner(path.longBearingDeg); })
        ->setEnabled(target.has_value());
}

std::optional<LatLon> MapView::TurnTargetAt(QPoint point) const {
    if (!m_shownMap || !IsOnEarth(HomeOf(*m_shownMap))) return std::nullopt;
    for (const LatLon& target : m_pathTargets) {
        const auto mark = PathTargetMark(m_shownMap->frame, m_shownMap->mapType, target);
        // In 64 bits: a mark far off the device saturates at the int range.
        const auto near = [](int a, int b) {
            // Tested on each axis, so the reach is a square: for a mark at (100, 100) a click at
            // (108, 92) hits and one at (109, 100) misses. The first match in the order added wins
            // and returns the exact target, not the position under the pointer.
            return std::abs(std::int64_t{a} - std::int64_t{b}) <= kMarkReach;
        };
        if (mark && near(mark->x, point.x()) && near(mark->y, point.y())) return target;
    }
    return m_shownMap->PositionAt(point);
}

QPoint MapView::KeyboardMenuPoint() const { return m_pointer.value_or(rect().center()); }

void MapView::contextMenuEvent(QContextMenuEvent* event) {
    // Only a mouse event's own position is used; otherwise the menu opens where the Menu key would
    // open it.
    ShowMapMenu(event->reason() == QContextMenuEvent::Mouse ? event->pos() : KeyboardMenuPoint());
}

void MapView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Menu) {
        // Other keys go to the base class, which ignores those it does not use so that they reach
        // the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    ShowMapMenu(KeyboardMenuPoint());
}
