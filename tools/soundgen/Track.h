#pragma once
// A mono buffer that notes and noise bursts are mixed into. A looping track wraps what runs past its
// end round to its start, so the last notes' tails sound under the first beats and the loop has no seam.

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;  ///< samples per second of everything the tool writes

/// A pitched note: a sum of harmonics, optionally frequency-modulated, with a click-free envelope
/// (raised-cosine attack, exponential decay, raised-cosine release ending at the note's end).
struct Tone {
    double frequency = 440;   ///< Hz at the start
    double endFrequency = 0;  ///< Hz at the end (exponential glide); 0 keeps `frequency`
    double length = 0.2;      ///< seconds, release included
    double amplitude = 0.5;
    double attack = 0.005;             ///< seconds
    double decay = 0;                  ///< time constant in seconds; 0 holds the level
    double release = 0.02;             ///< seconds
    std::vector<double> harmonics{1};  ///< level of partial 1, 2, 3, ...
    double fmRatio = 0;                ///< modulator frequency / carrier frequency; 0 means no FM
    double fmIndex = 0;                ///< modulation depth at the start
    double fmDecay = 0;                ///< time constant of the depth; 0 holds it
    double vibratoRate = 0;            ///< Hz
    double vibratoDepth = 0;           ///< fraction of the frequency
};

/// A burst of filtered white noise (breath, whoosh, hats, snares).
struct Noise {
    double length = 0.1;
    double amplitude = 0.2;
    double attack = 0.002;
    double decay = 0;
    double release = 0.02;
    double lowCut = 0;      ///< Hz; 0 keeps the lows
    double highCut = 0;     ///< Hz at the start; 0 keeps the highs
    double endHighCut = 0;  ///< Hz at the end (linear sweep); 0 keeps `highCut`
};

class Track {
public:
    explicit Track(double seconds, bool loops = false);

    void Add(double at, const Tone& tone);
    void Add(double at, const Noise& noise);
    /// Scales the track so that its loudest sample is `peak` (of full scale).
    void Normalise(double peak);

    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    bool loops() const { return loops_; }

private:
    void Mix(std::int64_t index, double value);
    double NextNoise();

    std::vector<float> samples_;
    bool loops_;
    std::uint32_t noiseState_ = 0x9E3779B9u;  // fixed, so every build writes the same files
};

/// The envelope level at `t` seconds into a note of `length` seconds.
double Envelope(double t, double length, double attack, double decay, double release);

}  // namespace soundgen
