#pragma once

#include <QString>

namespace tessaly {

// Texts of the Help menu's boxes; line breaks are CR LF.
QString helpText();
QString aboutProgramText();
QString aboutAuthorText();

// The introduction the right-hand pane shows at start.
QString introductionText();

} // namespace tessaly
