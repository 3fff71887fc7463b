#pragma once

class QWidget;

namespace tessaly {

// Scales every control under `root` placed with place(), its place and its
// own font together, from their sizes at 100 %: each keeps its relative
// place at any factor, and text grows with the box it sits in.
void applyZoom(QWidget* root, double factor);

} // namespace tessaly
