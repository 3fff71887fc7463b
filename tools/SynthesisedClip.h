#pragma once

#include <QByteArray>
#include <QString>

namespace tessaly::demo {

// A WAV file (16-bit PCM, mono) of a plain tone whose pitch follows the tone
// digit at the end of `reading`: the stand-in when no speech voice is installed.
QByteArray toneClip(const QString& reading);

// A WAV file of a short click followed by a pause: the sound of a character
// that has no reading.
QByteArray pauseClip();

} // namespace tessaly::demo
