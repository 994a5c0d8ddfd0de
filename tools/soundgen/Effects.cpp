/*
 * Builds the game's short sound effects in code. Each effect function creates a Track of fixed
 * length, adds Tone and Noise layers at chosen start times, calls Normalise once after the last
 * layer and returns the track by value. Small helpers supply the shared timbres, and the three
 * star effects differ only in the notes and tail they pass to one common jingle. No state is kept
 * between calls, so the effects can be built in any order. Start times and lengths have to be
 * changed together with the track length, which is written out separately in most functions.
 */
#include "Effects.h"

#include <cmath>
#include <initializer_list>

namespace soundgen {
namespace {

// A struck-bell colour: a harmonic FM tone whose brightness dies away faster than its body.
Tone Bell(double frequency, double length, double amplitude) {
    Tone t;
    t.frequency = frequency;
    t.length = length;
    t.amplitude = amplitude;
    t.attack = 0.004;
    // Scales with the length, so a longer bell also fades more slowly: 0.8 gives a decay of 0.28.
    t.decay = length * 0.35;
    t.release = 0.08;
    t.harmonics = {1, 0.25, 0.1};
    t.fmRatio = 2;
    t.fmIndex = 1.6;
    t.fmDecay = 0.12;
    return t;
}

Tone Blip(double frequency, double length, double amplitude) {
    Tone t;
    t.frequency = frequency;
    t.length = length;
    t.amplitude = amplitude;
    t.attack = 0.003;
    t.decay = length * 0.5;
    t.release = 0.02;
    t.harmonics = {1, 0, 0.3, 0, 0.1};  // odd partials: a rounded square
    return t;
}

// Quick high pings up a pentatonic run above `note`: a sparkle that stays clean (noise would hiss).
void AddSparkle(Track& track, double at, int note, int pings) {
    // Semitones above the note. The loop's limit of 5 matches the size of this array, so asking
    // for more pings adds no more than five and never reads past the end.
    const int steps[] = {7, 12, 16, 19, 24};
    for (int i = 0; i < pings && i < 5; ++i) {
        Tone ping;
        ping.frequency = NoteFrequency(note + steps[i]);
        ping.length = 0.09;
        ping.amplitude = 0.07;
        ping.attack = 0.002;
        ping.decay = 0.03;
        ping.release = 0.03;
        // Pings start 0.045 apart but last 0.09, so each overlaps the next by half.
        track.Add(at + 0.045 * i, ping);
    }
}

// A jingle of rising bells, one per star, the last one ringing longest.
Track StarJingle(std::initializer_list<int> notes, double tail) {
    double step = 0.14;
    // Room for the steps between notes, the last bell's tail and a small margin: three notes with
    // a tail of 0.85 give 0.28 + 0.85 + 0.05 = 1.18. The list must not be empty, because size() -
    // 1 is unsigned and would wrap to a huge length.
    Track track(step * static_cast<double>(notes.size() - 1) + tail + 0.05);
    double at = 0;
    int i = 0;
    for (int note : notes) {
        // The counter is raised before the comparison, so it runs from 1 and equals the number of
        // notes on the last one.
        bool last = ++i == static_cast<int>(notes.size());
        // Bells before the last ring for two steps, 0.28, and so still sound when the next one
        // enters.
        track.Add(at, Bell(NoteFrequency(note), last ? tail : step * 2, 0.5));
        Tone glint;  // two octaves up, pure: a bell's FM there would reach past what a file can hold
        glint.frequency = NoteFrequency(note + 24);
        glint.length = 0.12;
        glint.amplitude = 0.08;
        glint.attack = 0.002;
        glint.decay = 0.04;
        glint.release = 0.03;
        track.Add(at + 0.01, glint);
        // At the last note i is the number of stars, so one, two and three stars get 1, 3 and 5
        // pings.
        if (last) AddSparkle(track, at + 0.06, note, 2 * i - 1);
        at += step;
    }
    track.Normalise(0.75);
    return track;
}

}  // namespace

// Equal temperament with note 69 at 440 Hz; 12 semitones double the frequency, so 81 gives 880.
// Dividing by 12.0 keeps the fraction that integer division would drop.
double NoteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

Track Click() {
    Track track(0.05);
    Tone t;
    t.frequency = 2000;
    t.endFrequency = 1300;
    t.length = 0.04;
    t.amplitude = 0.6;
    t.attack = 0.001;
    t.decay = 0.008;
    t.release = 0.01;
    t.harmonics = {1, 0.3};
    track.Add(0, t);
    Noise n;
    n.length = 0.012;
    n.amplitude = 0.25;
    n.attack = 0.0005;
    n.decay = 0.003;
    n.release = 0.004;
    // The noise is cut below 2500, above the tone's glide from 2000 to 1300, so it adds a crisp
    // edge to the attack without masking the pitch.
    n.lowCut = 2500;
    track.Add(0, n);
    track.Normalise(0.7);
    return track;
}

Track PlacementPop() {
    Track track(0.16);
    Tone t;
    t.frequency = 420;
    // More than doubles the pitch within 0.13; this upward glide is what makes it a pop and not a
    // plain beep.
    t.endFrequency = 980;
    t.length = 0.13;
    t.amplitude = 0.7;
    t.attack = 0.002;
    t.decay = 0.045;
    t.release = 0.03;
    t.harmonics = {1, 0.2};
    track.Add(0.005, t);
    track.Normalise(0.8);
    return track;
}

Track ArrivalChime() {
    // Three rising station bells: C5, E5, G5.
    Track track(1.5);
    double at = 0;
    for (int note : {72, 76, 79}) {
        // The bells start at 0, 0.2 and 0.4, so only the third passes 0.3 and rings for 1.1. It
        // ends at 1.5, the full length of the track.
        track.Add(at, Bell(NoteFrequency(note), at < 0.3 ? 0.7 : 1.1, 0.45));
        at += 0.2;
    }
    track.Normalise(0.75);
    return track;
}

Track DepartureWhistle() {
    // A short and a long blast of a two-pipe whistle, with breath.
    Track track(1.05);
    auto blast = [&](double at, double length) {
        for (int note : {74, 78}) {  // D5 + F#5
            Tone t;
            // Starts 4 percent flat and glides up to the note, like a pipe coming up to pressure.
            t.frequency = NoteFrequency(note) * 0.96;
            t.endFrequency = NoteFrequency(note);
            t.length = length;
            t.amplitude = 0.3;
            t.attack = 0.04;
            t.release = 0.09;
            t.harmonics = {1, 0.45, 0.2, 0.1};
            t.vibratoRate = 5.5;
            t.vibratoDepth = 0.004;
            track.Add(at, t);
        }
        Noise breath;
        breath.length = length;
        breath.amplitude = 0.06;
        breath.attack = 0.03;
        breath.release = 0.09;
        breath.lowCut = 600;
        breath.highCut = 2600;
        track.Add(at, breath);
    };
    blast(0, 0.24);
    // The first blast ends at 0.24, leaving a gap of 0.1. This one ends at 1.02, just inside the
    // track's 1.05.
    blast(0.34, 0.68);
    track.Normalise(0.75);
    return track;
}

Track PauseBlip() {
    Track track(0.22);
    track.Add(0, Blip(880, 0.09, 0.5));
    // Starts 0.01 after the first blip ends and is about a fifth lower, so the pair is heard as
    // two separate falling notes.
    track.Add(0.1, Blip(587, 0.11, 0.5));
    track.Normalise(0.7);
    return track;
}

Track SoftTick() {
    Track track(0.07);
    Tone t;
    t.frequency = 1200;
    t.endFrequency = 900;
    t.length = 0.05;
    t.amplitude = 0.35;
    t.attack = 0.002;
    t.decay = 0.012;
    t.release = 0.015;
    track.Add(0.005, t);
    // The four Soft effects all use 0.45 here, while the others use 0.7 to 0.8, which keeps them
    // quieter than the rest.
    track.Normalise(0.45);
    return track;
}

Track PlacementThud() {
    // A soft whoosh falling in pitch that ends in a low thump.
    Track track(0.3);
    Noise whoosh;
    whoosh.length = 0.22;
    whoosh.amplitude = 0.3;
    whoosh.attack = 0.04;
    whoosh.decay = 0.08;
    whoosh.release = 0.06;
    whoosh.lowCut = 250;
    whoosh.highCut = 2500;
    // The upper cut falls from 2500 to 500 while the lower stays at 250, so the noise band narrows
    // and grows duller towards the thump.
    whoosh.endHighCut = 500;
    track.Add(0, whoosh);
    Tone thump;
    thump.frequency = 150;
    thump.endFrequency = 55;
    thump.length = 0.22;
    thump.amplitude = 0.9;
    thump.attack = 0.003;
    thump.decay = 0.07;
    thump.release = 0.05;
    thump.harmonics = {1, 0.3};
    // Starts at 0.03, under the whoosh, and ends at 0.25, so the two are heard as one movement.
    track.Add(0.03, thump);
    track.Normalise(0.8);
    return track;
}

Track ResultFanfare() {
    // Brass-like arpeggio G4 C5 E5 G5 into a held C major chord, with a cymbal swell.
    Track track(1.7);
    auto brass = [](double frequency, double length, double amplitude) {
        Tone t;
        t.frequency = frequency;
        t.length = length;
        t.amplitude = amplitude;
        t.attack = 0.02;
        t.decay = length;
        // A length above 0.5 marks a held note, which gets a long release and vibrato. The short
        // arpeggio notes of 0.16 get neither, as they would blur into each other.
        t.release = length > 0.5 ? 0.35 : 0.05;
        t.harmonics = {1, 0.5, 0.3, 0.15};
        t.fmRatio = 1;
        t.fmIndex = 1.2;
        t.fmDecay = 0.25;
        t.vibratoRate = length > 0.5 ? 5 : 0;
        t.vibratoDepth = 0.003;
        return t;
    };
    double at = 0;
    for (int note : {67, 72, 76, 79}) {
        track.Add(at, brass(NoteFrequency(note), 0.16, 0.35));
        // Notes last 0.16 but start 0.12 apart, so they overlap slightly. The fourth runs from
        // 0.36 to 0.52 and so reaches into the chord that enters at 0.5.
        at += 0.12;
    }
    for (int note : {72, 76, 79, 84}) track.Add(0.5, brass(NoteFrequency(note), 1.15, 0.22));
    Noise cymbal;
    cymbal.length = 0.9;
    cymbal.amplitude = 0.05;
    cymbal.attack = 0.01;
    cymbal.decay = 0.25;
    cymbal.release = 0.1;
    cymbal.lowCut = 4500;
    cymbal.highCut = 12000;
    track.Add(0.5, cymbal);
    track.Normalise(0.8);
    return track;
}

Track OneStar() { return StarJingle({79}, 0.55); }             // G5
Track TwoStars() { return StarJingle({79, 84}, 0.65); }        // G5 C6
Track ThreeStars() { return StarJingle({79, 84, 88}, 0.85); }  // G5 C6 E6

Track SoftChime() {
    Track track(0.85);
    track.Add(0, Bell(NoteFrequency(67), 0.8, 0.3));
    track.Normalise(0.45);
    return track;
}

Track LockedBuzz() {
    // Two low, rough pulses: "no".
    Track track(0.34);
    // The pulses run from 0 to 0.13 and from 0.17 to 0.30; the short gap keeps them apart.
    for (double at : {0.0, 0.17}) {
        Tone t;
        t.frequency = 130;
        t.endFrequency = 118;
        t.length = 0.13;
        t.amplitude = 0.5;
        t.attack = 0.005;
        t.release = 0.025;
        // Only odd partials sound. From the third upwards they are stronger than the 1/n of a
        // square wave, for example 0.5 instead of 0.33 for the third, which gives the rough edge.
        t.harmonics = {1, 0, 0.5, 0, 0.33, 0, 0.25, 0, 0.2, 0, 0.15};
        track.Add(at, t);
    }
    track.Normalise(0.7);
    return track;
}

Track SoftBlip() {
    Track track(0.12);
    track.Add(0, Blip(660, 0.1, 0.3));
    track.Normalise(0.45);
    return track;
}

Track SoftRise() {
    Track track(0.27);
    Tone t;
    t.frequency = 440;
    // Rises by a factor of 1.5, a perfect fifth.
    t.endFrequency = 660;
    t.length = 0.25;
    t.amplitude = 0.3;
    t.attack = 0.03;
    t.release = 0.08;
    t.harmonics = {1, 0.15};
    track.Add(0, t);
    track.Normalise(0.45);
    return track;
}

Track BumpSqueak() {
    // A rubbery squeak: a quick upward glide with a fast wobble.
    Track track(0.18);
    Tone t;
    t.frequency = 900;
    t.endFrequency = 1500;
    t.length = 0.15;
    t.amplitude = 0.6;
    t.attack = 0.006;
    t.release = 0.05;
    t.harmonics = {1, 0.15};
    t.vibratoRate = 28;
    // Ten times the depth of the departure whistle's vibrato and about five times its rate, so it
    // is heard as a wobble and not as a warm tone.
    t.vibratoDepth = 0.04;
    track.Add(0.005, t);
    track.Normalise(0.7);
    return track;
}

}  // namespace soundgen
