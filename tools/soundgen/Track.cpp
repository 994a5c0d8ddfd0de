/*
 * Renders notes and noise bursts sample by sample and sums them into one float buffer. Both `Add`
 * overloads turn seconds into a start index and a sample count, shape the raw signal with
 * `Envelope` and pass each value to `Mix`, which decides whether it lands, wraps or is dropped.
 * Noise comes from one generator state kept in the track, so the order in which bursts are added
 * changes the samples. `Normalise` scales what is already in the buffer, so it belongs after the
 * last `Add`.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Partials above this are left out: the sounds stay soft at the top, and their compressed files small.
constexpr double kHighestPartial = 9000;

// The share of the remaining distance a one-pole lowpass moves towards its input per sample: 1000
// Hz gives about 0.13, and higher cutoffs approach 1.
double OnePoleCoefficient(double cutoff) { return 1 - std::exp(-kTwoPi * cutoff / kRate); }

// The harmonics' levels with those that would reach too high set to 0. With FM a partial spreads into
// sidebands about (depth + 1) modulator widths wide. Judged once per note, on its highest frequency and
// starting depth, so that no partial switches on or off halfway through.
std::vector<double> AudiblePartials(const Tone& tone) {
    double top = std::max(tone.frequency, tone.endFrequency) * (1 + tone.vibratoDepth);
    // Example: 440 Hz without vibrato, ratio 2 and index 3 spread by 4 * 2 * 440 = 3520 Hz, so
    // partials 1 to 12 stay (12 * 440 + 3520 = 8800) and 13 is silenced.
    double spread = tone.fmRatio > 0 ? (tone.fmIndex + 1) * tone.fmRatio * top : 0;
    std::vector<double> levels = tone.harmonics;
    for (std::size_t k = 0; k < levels.size(); ++k)
        if (static_cast<double>(k + 1) * top + spread > kHighestPartial) levels[k] = 0;
    return levels;
}

}  // namespace

// The parts multiply, so attack and release may overlap in a short note. The decay runs from the
// note's start, not from the end of the attack.
double Envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0 || t >= length) return 0;
    double level = 1;
    if (attack > 0 && t < attack) level *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (decay > 0) level *= std::exp(-t / decay);
    double releaseStart = length - release;
    if (release > 0 && t > releaseStart)
        level *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - releaseStart) / release);
    return level;
}

Track::Track(double seconds, bool loops)
    : samples_(static_cast<std::size_t>(std::llround(seconds * kRate)), 0.0f), loops_(loops) {}

void Track::Mix(std::int64_t index, double value) {
    auto size = static_cast<std::int64_t>(samples_.size());
    // The remainder of a negative index is negative in C++, hence the second step: with 100
    // samples, -1 becomes 99.
    if (loops_) index = ((index % size) + size) % size;
    if (index < 0 || index >= size) return;
    samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void Track::Add(double at, const Tone& tone) {
    auto start = static_cast<std::int64_t>(std::llround(at * kRate));
    auto count = static_cast<std::int64_t>(tone.length * kRate);
    // Gliding in the logarithm gives equal musical intervals in equal times: from 440 to 880 Hz
    // the midpoint is about 622 Hz, not 660.
    double glide = tone.endFrequency > 0 ? std::log(tone.endFrequency / tone.frequency) : 0;
    std::vector<double> partials = AudiblePartials(tone);
    double phase = 0, modulatorPhase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = tone.frequency * std::exp(glide * t / tone.length);
        if (tone.vibratoRate > 0) f *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
        double depth = tone.fmIndex * (tone.fmDecay > 0 ? std::exp(-t / tone.fmDecay) : 1);
        double modulation = tone.fmRatio > 0 ? depth * std::sin(modulatorPhase) : 0;
        double value = 0;
        for (std::size_t k = 0; k < partials.size(); ++k)
            if (partials[k] != 0)
                value += partials[k] * std::sin(static_cast<double>(k + 1) * phase + modulation);
        Mix(start + i,
            tone.amplitude * Envelope(t, tone.length, tone.attack, tone.decay, tone.release) * value);
        // The phase is accumulated rather than computed as f * t, so glides and vibrato bend the
        // pitch without jumps. Wrapping at a full turn is inaudible because partials use whole
        // multiples of it.
        phase = std::fmod(phase + kTwoPi * f / kRate, kTwoPi);
        modulatorPhase = std::fmod(modulatorPhase + kTwoPi * f * tone.fmRatio / kRate, kTwoPi);
    }
}

void Track::Add(double at, const Noise& noise) {
    auto start = static_cast<std::int64_t>(std::llround(at * kRate));
    auto count = static_cast<std::int64_t>(noise.length * kRate);
    double low = 0, high1 = 0, high2 = 0;  // two one-pole lowpasses in a row for the top, one for the bottom
    double lowA = noise.lowCut > 0 ? OnePoleCoefficient(noise.lowCut) : 0;
    for (std::int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Drawn even for samples that `Mix` will drop, so a burst advances the generator by its
        // length wherever it is placed.
        double x = NextNoise();
        if (noise.highCut > 0) {
            double cut = noise.endHighCut > 0
                             ? noise.highCut + (noise.endHighCut - noise.highCut) * t / noise.length
                             : noise.highCut;
            // Computed per sample because the cutoff may be sweeping.
            double a = OnePoleCoefficient(cut);
            high1 += a * (x - high1);
            high2 += a * (high1 - high2);
            x = high2;
        }
        if (lowA > 0) {
            // What the lowpass follows is subtracted, which leaves the part above `lowCut`.
            low += lowA * (x - low);
            x -= low;
        }
        Mix(start + i,
            noise.amplitude * Envelope(t, noise.length, noise.attack, noise.decay, noise.release) * x);
    }
}

// A 32-bit xorshift step, which never reaches 0 from a non-zero state. The result lies strictly
// between -1 and 1; a state of 2^31 gives 0.
double Track::NextNoise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<double>(noiseState_) / 2147483648.0 - 1.0;
}

void Track::Normalise(double peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // A silent track stays as it is; the gain would otherwise divide by zero.
    if (loudest <= 0) return;
    float gain = static_cast<float>(peak) / loudest;
    for (float& s : samples_) s *= gain;
}

}  // namespace soundgen
