#include "Music.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Effects.h"

namespace soundgen {
namespace {

struct Chord {
    int bass;                  // root, low
    int fifth;                 // second bass note of the bar
    std::array<int, 3> notes;  // voicing around middle C
};

const Chord kC{48, 55, {60, 64, 67}};
const Chord kAm{45, 52, {60, 64, 69}};
const Chord kF{41, 48, {60, 65, 69}};
const Chord kG{43, 50, {59, 62, 67}};
const Chord kDm{50, 57, {62, 65, 69}};
const Chord kEm{40, 47, {59, 64, 67}};

struct Note {
    int pitch;  // 0 is a rest
    double beats;
};
using Melody = std::vector<std::vector<Note>>;  // one list of notes a bar, four beats a bar

// The tune: C Am F G C Am Dm G, whose G leads back into the first C.
const std::vector<Chord> kVerseChords{kC, kAm, kF, kG, kC, kAm, kDm, kG};
const Melody kVerse{
    {{76, 1}, {79, 1}, {84, 1}, {79, 0.5}, {76, 0.5}},
    {{81, 1}, {79, 0.5}, {76, 0.5}, {72, 1}, {76, 1}},
    {{77, 1}, {81, 1}, {84, 0.5}, {81, 0.5}, {77, 1}},
    {{79, 1.5}, {77, 0.5}, {76, 0.5}, {74, 0.5}, {71, 1}},
    {{76, 0.5}, {77, 0.5}, {79, 1}, {84, 1}, {83, 0.5}, {84, 0.5}},
    {{81, 1}, {76, 1}, {84, 1}, {81, 1}},
    {{74, 0.5}, {77, 0.5}, {81, 1}, {77, 1}, {74, 1}},
    {{71, 1}, {74, 1}, {79, 1}, {0, 1}},
};

// The second theme starts away from home, on F, and climbs back to C.
const std::vector<Chord> kThemeChords{kF, kG, kEm, kAm, kDm, kG, kC, kG};
const Melody kTheme{
    {{72, 1}, {74, 0.5}, {76, 0.5}, {77, 1}, {72, 1}},
    {{74, 1.5}, {71, 0.5}, {67, 1}, {71, 1}},
    {{71, 1}, {72, 0.5}, {74, 0.5}, {76, 1}, {79, 1}},
    {{81, 2}, {79, 1}, {76, 1}},
    {{77, 1}, {76, 0.5}, {74, 0.5}, {72, 1}, {74, 1}},
    {{71, 1}, {74, 1}, {79, 1.5}, {77, 0.5}},
    {{76, 1}, {72, 1}, {67, 1}, {72, 1}},
    {{74, 2}, {71, 1}, {0, 1}},
};

// The quiet middle: long notes over running arpeggios, in the minor.
const std::vector<Chord> kMiddleChords{kAm, kF, kC, kG, kAm, kF, kDm, kG};
const Melody kMiddle{
    {{76, 4}}, {{77, 4}},          {{79, 4}}, {{79, 2}, {74, 2}},
    {{72, 4}}, {{72, 2}, {77, 2}}, {{77, 4}}, {{74, 2}, {71, 2}},
};

const std::vector<Chord> kIntroChords{kC, kAm, kF, kG};

// Four bars that lead from the tune's last C back round to the intro.
const std::vector<Chord> kTurnaroundChords{kDm, kG, kF, kG};
const Melody kTurnaround{
    {{74, 1}, {77, 1}, {81, 1}, {77, 1}},
    {{79, 2}, {74, 1}, {71, 1}},
    {{72, 1}, {77, 1}, {81, 1.5}, {79, 0.5}},
    {{79, 1}, {77, 1}, {74, 1}, {71, 1}},
};

enum class Lead { Soft, Bell, Bright };
enum class Bass { Roots, Eighths };
enum class Drums { None, HalfTime, Full, Driving };

struct Section {
    const std::vector<Chord>* chords;
    const Melody* melody;  // nullptr: no tune over these bars
    int melodyShift = 0;   // semitones, on top of the arrangement's
    Lead lead = Lead::Soft;
    Bass bass = Bass::Roots;
    bool stabs = false;     // plucked chords on the off-beats
    bool arpeggio = false;  // running chord tones above the tune's register
    bool counter = false;   // a second line under the tune, on the chords' upper notes
    Drums drums = Drums::None;
    bool fill = false;  // a snare roll into the next section
};

struct Arrangement {
    double beat;    // seconds
    int transpose;  // semitones
    std::vector<Section> sections;
};

// Writes one arrangement. `at` is where the bar being written starts; every part reads it and the beat.
class Writer {
public:
    Writer(Track& track, const Arrangement& arrangement)
        : track_(track), beat_(arrangement.beat), transpose_(arrangement.transpose) {}

    void Bar(const Section& s, const Chord& chord, const std::vector<Note>* tune, bool last) {
        AddBass(s.bass, chord);
        AddPad(chord);
        if (s.stabs) AddStabs(chord);
        if (s.arpeggio) AddArpeggio(chord);
        if (s.counter) AddCounter(chord);
        if (tune) AddTune(*tune, s.melodyShift, s.lead);
        AddDrums(s.drums, last && s.fill);
        at_ += 4 * beat_;
    }

private:
    double Frequency(int note) const { return NoteFrequency(note + transpose_); }

    void AddBass(Bass style, const Chord& chord) {
        if (style == Bass::Roots) {
            for (auto [beat, pitch] : {std::pair{0.0, chord.bass}, std::pair{2.0, chord.fifth}}) {
                Tone t;
                t.frequency = Frequency(pitch);
                t.length = 0.9 * beat_;
                t.amplitude = 0.32;
                t.attack = 0.006;
                t.decay = 0.5;
                t.release = 0.06;
                t.harmonics = {1, 0.5, 0.25};
                track_.Add(at_ + beat * beat_, t);
            }
            return;
        }
        // Eighths that jump between the root and its octave: the rush's engine.
        for (int eighth = 0; eighth < 8; ++eighth) {
            Tone t;
            t.frequency = Frequency(chord.bass + (eighth % 2 ? 12 : 0));
            t.length = 0.45 * beat_;
            t.amplitude = eighth % 2 ? 0.2 : 0.28;
            t.attack = 0.004;
            t.decay = 0.15;
            t.release = 0.03;
            t.harmonics = {1, 0.6, 0.3, 0.15};
            track_.Add(at_ + eighth * beat_ / 2, t);
        }
    }

    void AddPad(const Chord& chord) {
        for (int note : chord.notes) {
            Tone pad;
            pad.frequency = Frequency(note);
            pad.length = 4 * beat_;
            pad.amplitude = 0.035;
            pad.attack = 0.15;
            pad.release = 0.3;
            pad.harmonics = {1, 0.1};
            track_.Add(at_, pad);
        }
    }

    void AddStabs(const Chord& chord) {
        for (int note : chord.notes)
            for (double beat : {1.0, 3.0}) {
                Tone stab;
                stab.frequency = Frequency(note);
                stab.length = 0.22;
                stab.amplitude = 0.1;
                stab.attack = 0.003;
                stab.decay = 0.08;
                stab.release = 0.04;
                stab.harmonics = {1, 0.2};
                stab.fmRatio = 1;
                stab.fmIndex = 0.6;
                stab.fmDecay = 0.05;
                track_.Add(at_ + beat * beat_, stab);
            }
    }

    // Sixteenths up and down the chord an octave above its voicing.
    void AddArpeggio(const Chord& chord) {
        const std::array<int, 6> order{0, 1, 2, 3, 2, 1};
        for (int step = 0; step < 16; ++step) {
            int index = order[static_cast<std::size_t>(step) % order.size()];
            int note = index == 3 ? chord.notes[0] + 24 : chord.notes[static_cast<std::size_t>(index)] + 12;
            Tone t;
            t.frequency = Frequency(note);
            t.length = 0.5 * beat_;
            t.amplitude = step % 4 == 0 ? 0.07 : 0.05;
            t.attack = 0.002;
            t.decay = 0.09;
            t.release = 0.03;
            t.harmonics = {1, 0.15};
            t.fmRatio = 2;
            t.fmIndex = 0.8;
            t.fmDecay = 0.04;
            track_.Add(at_ + step * beat_ / 4, t);
        }
    }

    void AddCounter(const Chord& chord) {
        for (auto [beat, note] : {std::pair{0.0, chord.notes[2]}, std::pair{2.0, chord.notes[1]}}) {
            Tone t;
            t.frequency = Frequency(note);
            t.length = 1.9 * beat_;
            t.amplitude = 0.09;
            t.attack = 0.04;
            t.decay = 1.2;
            t.release = 0.1;
            t.harmonics = {1, 0.3, 0.1};
            t.vibratoRate = 4.5;
            t.vibratoDepth = 0.003;
            track_.Add(at_ + beat * beat_, t);
        }
    }

    void AddTune(const std::vector<Note>& notes, int shift, Lead lead) {
        double beat = 0;
        for (const Note& n : notes) {
            if (n.pitch) track_.Add(at_ + beat * beat_, LeadTone(n.pitch + shift, n.beats, lead));
            beat += n.beats;
        }
    }

    Tone LeadTone(int note, double beats, Lead lead) const {
        Tone t;
        t.frequency = Frequency(note);
        t.length = beats * beat_ * 0.92;  // slightly detached
        t.attack = 0.01;
        t.release = std::min(0.08, t.length * 0.3);
        switch (lead) {
            case Lead::Soft:
                t.amplitude = 0.26;
                t.decay = beats >= 4 ? 3 : 0.6;
                t.harmonics = {1, 0.35, 0.12, 0.05};
                t.vibratoRate = beats >= 1 ? 5 : 0;
                t.vibratoDepth = 0.002;
                break;
            case Lead::Bell:
                t.amplitude = 0.22;
                t.attack = 0.004;
                t.decay = std::max(0.25, beats * beat_ * 0.5);
                t.harmonics = {1, 0.25, 0.1};
                t.fmRatio = 2;
                t.fmIndex = 1.4;
                t.fmDecay = 0.12;
                break;
            case Lead::Bright:
                t.amplitude = 0.2;
                t.decay = 0.5;
                t.harmonics = {1, 0.5, 0.33, 0.25, 0.2, 0.16};  // a soft saw
                t.vibratoRate = beats >= 1 ? 6 : 0;
                t.vibratoDepth = 0.003;
                break;
        }
        return t;
    }

    void Kick(double beat) {
        Tone kick;
        kick.frequency = 110;
        kick.endFrequency = 45;
        kick.length = 0.16;
        kick.amplitude = 0.5;
        kick.attack = 0.001;
        kick.decay = 0.05;
        kick.release = 0.03;
        track_.Add(at_ + beat * beat_, kick);
    }

    void Snare(double beat, double amplitude = 0.12) {
        Noise snare;
        snare.length = 0.12;
        snare.amplitude = amplitude;
        snare.attack = 0.001;
        snare.decay = 0.04;
        snare.release = 0.03;
        snare.lowCut = 1200;
        snare.highCut = 6000;
        track_.Add(at_ + beat * beat_, snare);
    }

    void Hat(double beat, double amplitude, double length = 0.04) {
        Noise hat;
        hat.length = length;
        hat.amplitude = amplitude;
        hat.attack = 0.0005;
        hat.decay = length * 0.3;
        hat.release = 0.01;
        hat.lowCut = 6000;
        hat.highCut = 10000;
        track_.Add(at_ + beat * beat_, hat);
    }

    void AddDrums(Drums style, bool fill) {
        switch (style) {
            case Drums::None:
                break;
            case Drums::HalfTime:
                Kick(0);
                Snare(2, 0.09);
                for (int beat = 0; beat < 4; ++beat) Hat(beat + 0.5, 0.04);
                break;
            case Drums::Full:
                Kick(0);
                Kick(2);
                Snare(1);
                Snare(3);
                for (int eighth = 0; eighth < 8; ++eighth) Hat(eighth * 0.5, eighth % 2 ? 0.07 : 0.045);
                break;
            case Drums::Driving:
                for (int beat = 0; beat < 4; ++beat) Kick(beat);
                Snare(1);
                Snare(3);
                for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
                    bool offBeat = sixteenth % 4 == 2;
                    Hat(sixteenth * 0.25, offBeat ? 0.08 : 0.035, offBeat ? 0.12 : 0.03);
                }
                break;
        }
        if (fill)
            for (double beat : {3.0, 3.25, 3.5, 3.75}) Snare(beat, 0.07 + 0.02 * (beat - 3) * 4);
    }

    Track& track_;
    double beat_;
    int transpose_;
    double at_ = 0;
};

int Bars(const Arrangement& arrangement) {
    int bars = 0;
    for (const Section& s : arrangement.sections) bars += static_cast<int>(s.chords->size());
    return bars;
}

Track Render(const Arrangement& arrangement) {
    Track track(Bars(arrangement) * 4 * arrangement.beat, /*loops=*/true);
    Writer writer(track, arrangement);
    for (const Section& s : arrangement.sections)
        for (std::size_t bar = 0; bar < s.chords->size(); ++bar)
            writer.Bar(s, (*s.chords)[bar], s.melody ? &(*s.melody)[bar] : nullptr,
                       bar + 1 == s.chords->size());
    track.Normalise(0.6);
    return track;
}

}  // namespace

Track MusicLoop() {
    Section intro{&kIntroChords, nullptr};
    intro.arpeggio = true;
    Section verse{&kVerseChords, &kVerse};
    verse.stabs = true;
    verse.drums = Drums::Full;
    Section theme{&kThemeChords, &kTheme};
    theme.lead = Lead::Bell;
    theme.arpeggio = true;
    theme.drums = Drums::Full;
    Section verseWithCounter = verse;
    verseWithCounter.counter = true;
    verseWithCounter.fill = true;
    Section middle{&kMiddleChords, &kMiddle};
    middle.arpeggio = true;
    middle.drums = Drums::HalfTime;
    Section verseHigh{&kVerseChords, &kVerse, 12, Lead::Bell};
    verseHigh.stabs = true;
    verseHigh.counter = true;
    verseHigh.drums = Drums::Full;
    Section turnaround{&kTurnaroundChords, &kTurnaround};
    turnaround.stabs = true;
    turnaround.drums = Drums::Full;
    turnaround.fill = true;
    return Render({0.5, 0, {intro, verse, theme, verseWithCounter, middle, verseHigh, turnaround}});
}

Track RushHourLoop() {
    Section verse{&kVerseChords, &kVerse, 0, Lead::Bright, Bass::Eighths};
    verse.stabs = true;
    verse.drums = Drums::Driving;
    Section theme{&kThemeChords, &kTheme, 0, Lead::Bright, Bass::Eighths};
    theme.arpeggio = true;
    theme.drums = Drums::Driving;
    theme.fill = true;
    Section middle{&kMiddleChords, &kMiddle, 12, Lead::Bell, Bass::Eighths};
    middle.arpeggio = true;
    middle.drums = Drums::Full;
    Section verseHigh{&kVerseChords, &kVerse, 12, Lead::Bell, Bass::Eighths};
    verseHigh.stabs = true;
    verseHigh.counter = true;
    verseHigh.drums = Drums::Driving;
    verseHigh.fill = true;
    return Render({0.4, 2, {verse, theme, middle, verseHigh}});
}

}  // namespace soundgen
