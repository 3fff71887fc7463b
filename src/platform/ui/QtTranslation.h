#pragma once

namespace tessaly {

// Loads Qt's own Simplified Chinese texts into the running application, so the
// standard buttons and dialogs speak the program's language. False when the
// installed Qt has no such translation; the texts then stay Qt's defaults.
bool useQtChineseTexts();

} // namespace tessaly
