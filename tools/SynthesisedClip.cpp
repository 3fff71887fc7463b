#include "SynthesisedClip.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly::demo {

namespace {

constexpr int kSampleRate = 22050;

QByteArray wavFile(const QList<qint16>& samples)
{
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate) << quint32(kSampleRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (qint16 sample : samples)
        out << sample;
    return bytes;
}

// Start and end pitch in Hz of the six tones: high level, high rising, mid
// level, low falling, low rising, low level.
struct Contour {
    double from;
    double to;
};
constexpr Contour kContours[] = {{260, 260}, {190, 260}, {200, 200}, {160, 120}, {150, 180}, {160, 160}};

} // namespace

QByteArray toneClip(const QString& reading)
{
    const int tone = reading.isEmpty() ? 0 : reading.back().digitValue();
    const Contour contour = tone >= 1 && tone <= 6 ? kContours[tone - 1] : kContours[2];
    const int count = kSampleRate * 35 / 100;
    QList<qint16> samples;
    samples.reserve(count);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        phase += 2 * std::numbers::pi * (contour.from + (contour.to - contour.from) * t) / kSampleRate;
        // Soft start and end, so the clips do not click when read one after another.
        const double envelope = std::min({1.0, t * 20, (1 - t) * 10});
        samples.append(qint16(9000 * envelope * std::sin(phase)));
    }
    return wavFile(samples);
}

QByteArray pauseClip()
{
    QList<qint16> samples(kSampleRate * 15 / 100, 0);
    for (int i = 0; i < kSampleRate / 500; ++i)
        samples[i] = qint16(i % 2 ? -6000 : 6000);
    return wavFile(samples);
}

} // namespace tessaly::demo
