#include "render/TextBoxRecorder.h"

#include <algorithm>
#include <climits>

namespace {

int Saturated(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

void TextBoxRecorder::TextOut(int x, int y, const char* text, int length) {
    const CSize size = m_device.GetTextExtent(text, length);
    // The device centres a text on x by half its width, as TextOut does.
    const long long left =
        m_alignment == win::TA_CENTER ? x - static_cast<long long>(size.cx / 2) : x;
    m_boxes.push_back({Saturated(left), y, Saturated(left + size.cx),
                       Saturated(static_cast<long long>(y) + size.cy)});
    m_device.TextOut(x, y, text, length);
}
