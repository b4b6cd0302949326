#include "shell/MapReadout.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int kCornerGap = 4;  // pixels between the box and the view's edges
constexpr double kSmallestPoints = 6;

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
    FitText(QString::fromStdString(*text));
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

// A small window would have the box run past its edge and hide much of the
// map: there it takes a smaller font, then leaves out its last lines (the
// long path first), so that it stays within the view's width and a quarter
// of its height; a single line still too wide ends in an ellipsis.
void MapReadout::FitText(const QString& text) {
    const QSize room(parentWidget()->width() - 2 * kCornerGap, parentWidget()->height() / 4);
    QStringList lines = text.split(QLatin1Char('\n'));
    QFont font = parentWidget()->font();
    for (;;) {
        setFont(font);
        setText(lines.join(QLatin1Char('\n')));
        adjustSize();
        if (width() <= room.width() && height() <= room.height()) return;
        if (font.pointSizeF() > kSmallestPoints) {
            font.setPointSizeF(std::max(font.pointSizeF() - 1, kSmallestPoints));
        } else if (lines.size() > 1) {
            lines.removeLast();
        } else {
            const int padding = width() - contentsRect().width();
            setText(QFontMetrics(font).elidedText(lines.front(), Qt::ElideRight,
                                                  room.width() - padding));
            resize(std::max(room.width(), 1), height());
            return;
        }
    }
}
