/*
 * Builds the background loop by adding notes and noise bursts to one looping Track. MusicLoop goes
 * bar by bar, and the four Add functions each place their part by converting beats to seconds from
 * BarStart. They share only the track and the chord and melody tables, which must hold one entry
 * per bar. Samples simply add up, so amplitudes matter relative to each other until the final
 * Normalise sets the real level. The parts written here end inside their own bar; a longer note in
 * the last bar would wrap to the start.
 */
#include "Music.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Effects.h"

namespace soundgen {
namespace {

constexpr double kBeat = 0.5;  // seconds
constexpr int kBars = 8;

struct Chord {
    int bass;                  // root, low
    int fifth;                 // second bass note of the bar
    std::array<int, 3> notes;  // voicing around middle C
};

// C  Am  F  G  C  Am  Dm  G: the G at the end leads back into the first C.
const std::array<Chord, kBars> kChords{{
    {48, 55, {60, 64, 67}},
    {45, 52, {60, 64, 69}},
    {41, 48, {60, 65, 69}},
    {43, 50, {59, 62, 67}},
    {48, 55, {60, 64, 67}},
    {45, 52, {60, 64, 69}},
    {50, 57, {62, 65, 69}},
    {43, 50, {59, 62, 67}},
}};

// The beats of each bar in kMelody must add up to 4, rests included: 1.5 + 0.5 + 0.5 + 0.5 + 1 in
// the fourth bar. More would run into the next bar.
struct Note {
    int pitch;  // 0 is a rest
    double beats;
};

// Four beats a bar.
const std::vector<std::vector<Note>> kMelody{
    {{76, 1}, {79, 1}, {84, 1}, {79, 0.5}, {76, 0.5}},
    {{81, 1}, {79, 0.5}, {76, 0.5}, {72, 1}, {76, 1}},
    {{77, 1}, {81, 1}, {84, 0.5}, {81, 0.5}, {77, 1}},
    {{79, 1.5}, {77, 0.5}, {76, 0.5}, {74, 0.5}, {71, 1}},
    {{76, 0.5}, {77, 0.5}, {79, 1}, {84, 1}, {83, 0.5}, {84, 0.5}},
    {{81, 1}, {76, 1}, {84, 1}, {81, 1}},
    {{74, 0.5}, {77, 0.5}, {81, 1}, {77, 1}, {74, 1}},
    {{71, 1}, {74, 1}, {79, 1}, {0, 1}},
};

double BarStart(int bar) { return bar * 4 * kBeat; }

// Two notes a bar, on beats 0 and 2. Each lasts 0.45 s of the one second before the next.
void AddBass(Track& track, int bar) {
    for (auto [beat, pitch] : {std::pair{0.0, kChords[bar].bass}, std::pair{2.0, kChords[bar].fifth}}) {
        Tone t;
        t.frequency = NoteFrequency(pitch);
        t.length = 0.9 * kBeat;
        t.amplitude = 0.32;
        t.attack = 0.006;
        t.decay = 0.5;
        t.release = 0.06;
        t.harmonics = {1, 0.5, 0.25};
        track.Add(BarStart(bar) + beat * kBeat, t);
    }
}

void AddChords(Track& track, int bar) {
    for (int note : kChords[bar].notes) {
        // A soft pad under the whole bar...
        Tone pad;
        pad.frequency = NoteFrequency(note);
        pad.length = 4 * kBeat;
        // Low, because three pad notes sound together for the whole bar.
        pad.amplitude = 0.035;
        pad.attack = 0.15;
        pad.release = 0.3;
        pad.harmonics = {1, 0.1};
        track.Add(BarStart(bar), pad);
        // ...and plucked stabs on the off-beats, the bounce of the tune.
        for (double beat : {1.0, 3.0}) {
            Tone stab;
            stab.frequency = NoteFrequency(note);
            stab.length = 0.22;
            stab.amplitude = 0.1;
            stab.attack = 0.003;
            stab.decay = 0.08;
            stab.release = 0.04;
            stab.harmonics = {1, 0.2};
            // The modulation fades faster than the stab itself (0.05 s against 0.08 s), so the
            // pluck starts bright and turns plain.
            stab.fmRatio = 1;
            stab.fmIndex = 0.6;
            stab.fmDecay = 0.05;
            track.Add(BarStart(bar) + beat * kBeat, stab);
        }
    }
}

void AddMelody(Track& track, int bar) {
    double beat = 0;
    for (const Note& n : kMelody[static_cast<std::size_t>(bar)]) {
        if (n.pitch) {
            Tone t;
            t.frequency = NoteFrequency(n.pitch);
            t.length = n.beats * kBeat * 0.92;  // slightly detached
            t.amplitude = 0.26;
            t.attack = 0.01;
            t.decay = 0.6;
            // Keeps the release shorter than a short note: half a beat lasts 0.23 s and gets 0.069
            // s, while a full beat gets the whole 0.08 s.
            t.release = std::min(0.08, t.length * 0.3);
            t.harmonics = {1, 0.35, 0.12, 0.05};
            t.vibratoRate = n.beats >= 1 ? 5 : 0;
            t.vibratoDepth = 0.002;
            track.Add(BarStart(bar) + beat * kBeat, t);
        }
        // Outside the if, so that a rest also moves the time on.
        beat += n.beats;
    }
}

void AddDrums(Track& track, int bar) {
    for (double beat : {0.0, 2.0}) {
        Tone kick;
        kick.frequency = 110;
        // The fall from 110 to 45 Hz is exponential, passing about 70 Hz halfway.
        kick.endFrequency = 45;
        kick.length = 0.16;
        kick.amplitude = 0.5;
        kick.attack = 0.001;
        kick.decay = 0.05;
        kick.release = 0.03;
        track.Add(BarStart(bar) + beat * kBeat, kick);
    }
    std::vector<double> snares{1.0, 3.0};
    if (bar == kBars - 1) snares.push_back(3.5);  // a small fill before the loop starts over
    for (double beat : snares) {
        Noise snare;
        snare.length = 0.12;
        snare.amplitude = 0.12;
        snare.attack = 0.001;
        snare.decay = 0.04;
        snare.release = 0.03;
        snare.lowCut = 1200;
        snare.highCut = 6000;
        track.Add(BarStart(bar) + beat * kBeat, snare);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
        Noise hat;
        hat.length = 0.04;
        // Odd eighths fall between the beats and are the louder ones.
        hat.amplitude = eighth % 2 ? 0.07 : 0.045;
        hat.attack = 0.0005;
        hat.decay = 0.012;
        hat.release = 0.01;
        hat.lowCut = 6000;
        hat.highCut = 10000;
        track.Add(BarStart(bar) + eighth * kBeat / 2, hat);
    }
}

}  // namespace

Track MusicLoop() {
    Track track(BarStart(kBars), /*loops=*/true);
    for (int bar = 0; bar < kBars; ++bar) {
        AddBass(track, bar);
        AddChords(track, bar);
        AddMelody(track, bar);
        AddDrums(track, bar);
    }
    // Must come after the last bar, since it scales by the loudest sum of all the parts.
    track.Normalise(0.6);
    return track;
}

}  // namespace soundgen
