#include "shell/MapView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "cli/DataFiles.h"
#include "device/QtDeviceContext.h"
#include "render/MapLabels.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "shell/MapReadout.h"
#include "shell/WindowData.h"
#include "text/CoordinateText.h"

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
    ~WindowDeviceContext() override {
        while (m_overrides-- > 0) PostCursor(false);
    }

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

    int PeekLeftButtonDown() override { return m_clickWaiting->load() ? 1 : 0; }
    // A click, or the window closing, ends even a long record at once.
    bool QueryAbort() override { return m_clickWaiting->load(); }

private:
    // The cursor belongs to the window's thread.
    static void PostCursor(bool wait) {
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

// The names shown over the map and what they are read from.
struct ViewLabels {
    LabelChoice choice;
    std::shared_ptr<const MapLabelData> data;
};

// One pass of the map with its paths, the grey line when there is an
// instant for it, and the names chosen.
int DrawViewMap(CDC& dc, const MapSettings& settings, std::optional<std::int64_t> sunUtcSeconds,
                MapFrame& frame, const std::string& vectorPath, const std::vector<LatLon>& targets,
                const ViewLabels& labels) {
    MapRequest request = MapRequestFromSettings(settings);
    Caption caption = CaptionFromSettings(settings);
    std::string sunLine;
    if (sunUtcSeconds) AddGreyLine(*sunUtcSeconds, request, caption, sunLine);
    ApplyLabelChoice(labels.choice, request);
    return DrawLabelledMap(dc, request, caption, frame, vectorPath, targets, *labels.data);
}

// world.vec of the current folder, else the world data shipped with us.
std::string VectorFilePath() { return FindDataFilePath("world.vec"); }

}  // namespace

MapView::MapView(QWidget* parent)
    : QWidget(parent),
      m_readout(new MapReadout(this)),
      m_clickWaiting(std::make_shared<std::atomic<bool>>(false)) {
    m_drawing.setMaxThreadCount(1);
    m_drawing.setExpiryTimeout(-1);
    setObjectName(QStringLiteral("testing"));  // the view's name since the first version
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    setMouseTracking(true);
    // The Menu key reaches the view's context menu.
    setFocusPolicy(Qt::StrongFocus);
}

MapView::~MapView() {
    m_clickWaiting->store(true);  // the records stop; the pass ends soon
    m_drawing.waitForDone();
}

int MapView::DrawMap(CDC& dc) {
    return DrawViewMap(dc, m_settings, m_sunUtcSeconds, m_frame, VectorFilePath(), m_pathTargets,
                       {m_labelChoice, m_labelData});
}

void MapView::Redraw() {
    ++m_generation;
    update();
}

QSize MapView::PictureSize() const {
    return QSize(std::clamp(width(), 1, kMaxImageSide), std::clamp(height(), 1, kMaxImageSide));
}

qreal MapView::PictureRatio() const {
    // Drawn at the screen's own pixels, so text and coasts stay sharp on a
    // HiDPI screen; the pass still sees the view's size. The cap holds for
    // the pixels.
    const QSize size = PictureSize();
    const qreal capRatio = qreal(kMaxImageSide) / std::max(size.width(), size.height());
    return std::max(qreal(1), std::min(devicePixelRatioF(), capRatio));
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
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
    return m_pictureGeneration != m_generation ||
           m_picture.deviceIndependentSize().toSize() != PictureSize() ||
           m_picture.devicePixelRatio() != PictureRatio();
}

void MapView::StartScreenPass() {
    if (m_passRunning) return;  // its end starts the next pass if this one is still due
    m_passRunning = true;
    ++m_passes;
    m_clickWaiting->store(false);
    const int generation = m_generation;
    QtDeviceContext::Facts facts;
    const QScreen* display = screen();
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
    m_drawing.start([=, this, settings = m_settings, targets = m_pathTargets, sun = m_sunUtcSeconds,
                     vectorPath = VectorFilePath(),
                     labels = ViewLabels{m_labelChoice, m_labelData}] {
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
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::white);
        MapFrame frame;
        bool drawn = false;
        const MapType mapType = MapRequestFromSettings(settings).mapType;
        {
            QPainter painter(&picture);
            WindowDeviceContext dc(painter, facts, clickWaiting);
            drawn = DrawViewMap(dc, settings, sun, frame, vectorPath, targets, labels) == 0;
        }
        QMetaObject::invokeMethod(
            qApp,
            [view, picture, generation, frame, drawn, mapType] {
                if (!view) return;
                view->m_frame = frame;
                view->m_passMap.reset();
                if (drawn) view->m_passMap = DrawnMap{frame, mapType, {}};
                view->OnScreenPassDone(picture, generation);
            },
            Qt::QueuedConnection);
    });
}

void MapView::OnScreenPassDone(const QImage& picture, int generation) {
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
    if (m_pointer) m_readout->Follow(m_shownMap, *m_pointer);
    update();
}

void MapView::OnScreenPassFailed(QSize size, int generation) {
    OnScreenPassDone(QImage(), generation);
    m_failedSize = size;
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_passRunning) m_clickWaiting->store(true);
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
    MapSettings::SetText(m_settings.m_szLatitude, FormatLatitude(home->latDeg));
    MapSettings::SetText(m_settings.m_szLongitude, FormatLongitude(home->lonDeg));
    Redraw();
}

void MapView::CopyPosition(QPoint point) {
    const auto text = m_shownMap ? m_shownMap->ReadoutAt(point) : std::nullopt;
    if (text) QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
}

void MapView::ShowMapMenu(QPoint point) {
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
    menu.exec(mapToGlobal(point));
}

QPoint MapView::KeyboardMenuPoint() const { return m_pointer.value_or(rect().center()); }

void MapView::contextMenuEvent(QContextMenuEvent* event) {
    ShowMapMenu(event->reason() == QContextMenuEvent::Mouse ? event->pos() : KeyboardMenuPoint());
}

void MapView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Menu) {
        QWidget::keyPressEvent(event);
        return;
    }
    ShowMapMenu(KeyboardMenuPoint());
}
