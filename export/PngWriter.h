#pragma once

class QImage;
class QIODevice;

// Writes `image` as a PNG quickly: rows unfiltered and compressed as runs
// of one byte (RunLengthDeflater), in two halves on two threads; with a palette when
// the image holds at most 256 colours (one bit a pixel for two colours, as
// a black-and-white device's picture), else in true colour. Several times
// quicker than Qt's writer, whose adaptive row filters cost more than the
// drawing of a map. False when the device fails.
bool WritePng(const QImage& image, QIODevice& out);
