#pragma once

namespace tessaly {

// The three views of the main window's right-hand pane.
enum class PaneView { Meaning, Common, Scenario };

} // namespace tessaly
