/*
 * Switches the shown view and records the reader button's caption and state.
 */
#include "support/FakeMainWindow.h"

namespace tessaly::test {

void FakeMainWindow::showView(PaneView which)
{
    view = which;
    // A view never set yields an empty pane.
    pane = views.value(which);
}

void FakeMainWindow::setReaderButton(const QString& caption, bool enabled)
{
    readerCaption = caption;
    readerEnabled = enabled;
}

} // namespace tessaly::test
