#pragma once

#include <QString>

// What a frame or view may adjust before creation: the frame's size and
// whether its caption names the document, the view's name.
struct CREATESTRUCT {
    int cx = 0;
    int cy = 0;
    bool addToTitle = true;
    QString lpszName;
};
