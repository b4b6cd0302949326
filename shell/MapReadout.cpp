#include "shell/MapReadout.h"

#include <algorithm>

namespace {

constexpr int kCornerGap = 4;  // pixels between the box and the view's edges

}  // namespace

MapReadout::MapReadout(QWidget* view) : QLabel(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral(
        "background: rgba(255, 255, 255, 225); color: black; border: 1px solid #808080; "
        "padding: 2px 4px;"));
    hide();
}

void MapReadout::Follow(const std::optional<DrawnMap>& map, QPoint point) {
    const std::optional<std::string> text = map ? map->ReadoutAt(point) : std::nullopt;
    if (!text) {
        hide();
        return;
    }
    setText(QString::fromStdString(*text));
    adjustSize();
    PlaceAwayFrom(point);
    show();
    raise();
}

// The top right corner, which the map's circle leaves free and the caption
// does not use (it stands at the top left); the top left while the pointer
// is under the box.
void MapReadout::PlaceAwayFrom(QPoint point) {
    const QPoint right(std::max(parentWidget()->width() - width() - kCornerGap, kCornerGap),
                       kCornerGap);
    const QRect there(right, size());
    move(there.adjusted(-kCornerGap, -kCornerGap, kCornerGap, kCornerGap).contains(point)
             ? QPoint(kCornerGap, kCornerGap)
             : right);
}
