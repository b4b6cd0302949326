#pragma once

#include <QLabel>
#include <optional>

#include "shell/DrawnMap.h"

// The pointer readout: a small box over a corner of the view with the
// position under the pointer, its locator and both paths to it from home.
// It lies over the picture and never takes a pixel of the drawing area; a
// pass draws into a picture of its own, so the box never enters it. It
// moves to the other top corner when the pointer comes under it. In a
// small window it keeps to a modest part of the view (see FitText).
class MapReadout : public QLabel {
    Q_OBJECT
public:
    explicit MapReadout(QWidget* view);

    // Shows what `point` of the view stands for on `map`; hides without a
    // map, off the picture or off the world.
    void Follow(const std::optional<DrawnMap>& map, QPoint point);

private:
    void FitText(const QString& text);
    void PlaceAwayFrom(QPoint point);
};
