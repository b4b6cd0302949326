#pragma once

class MapView;
class QWidget;

// Export...: the map of the window, with its paths, into a PNG, SVG or PDF
// file chosen in a save dialog, drawn by the pass and written as
// `kartola --render` draws and writes it: whole or not at all, an old file
// kept when it fails. A PNG or SVG is drawn at the window's size or at one
// the user types; a PDF is a printed page. What fails is said.
void ExportWithDialogs(MapView& view, QWidget* parent);
