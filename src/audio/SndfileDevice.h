#pragma once

#include <sndfile.h>

namespace tessaly {

// libsndfile's virtual I/O over a Qt device (a QBuffer over a recording's
// bytes, or the file a WAV is written to), so recordings never pass through a
// file of their own. Pass the QIODevice* as the user data.
SF_VIRTUAL_IO sndfileDeviceIo();

} // namespace tessaly
