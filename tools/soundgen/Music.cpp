/*
 * Renders two looping pieces of music by laying tones and noise bursts on a Track, bar by bar.
 * Harmony and tunes are constant tables with one entry a bar; a Section pairs a chord table with
 * an optional melody and switches parts on, and an Arrangement strings sections together at one
 * tempo and transposition. Render sizes the track from the total number of bars, then has a Writer
 * fill them in order; the start time the Writer carries is all that changes from bar to bar.
 * Chords and melody are read with the same bar index, so a melody needs at least as many bars as
 * its chords.
 */
#include "Music.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Effects.h"

namespace soundgen {
namespace {

// Pitches are MIDI note numbers, 12 to the octave, with 60 as middle C, and are written before
// transposition. `notes` must ascend within one octave: the arpeggio puts the lowest note on top,
// two octaves up, and the counter line takes the upper two.
struct Chord {
    int bass;                  // root, low
    int fifth;                 // second bass note of the bar
    std::array<int, 3> notes;  // voicing around middle C
};

// The second number is the fifth, 7 semitones above the root (48 + 7 = 55). The voicings are
// inverted where needed to stay between 59 and 69, so the pad moves little from chord to chord.
const Chord kC{48, 55, {60, 64, 67}};
const Chord kAm{45, 52, {60, 64, 69}};
const Chord kF{41, 48, {60, 65, 69}};
const Chord kG{43, 50, {59, 62, 67}};
const Chord kDm{50, 57, {62, 65, 69}};
const Chord kEm{40, 47, {59, 64, 67}};

// The beats of a bar should add up to 4. Every bar starts from the Writer's clock, so a wrong sum
// leaves a gap or an overlap but does not shift later bars.
struct Note {
    int pitch;  // 0 is a rest
    double beats;
};
using Melody = std::vector<std::vector<Note>>;  // one list of notes a bar, four beats a bar

// The tune: C Am F G C Am Dm G, whose G leads back into the first C.
const std::vector<Chord> kVerseChords{kC, kAm, kF, kG, kC, kAm, kDm, kG};
// One bar for each chord of kVerseChords, in the same order. The closing rest covers the last
// beat, where the snare fill falls when a section has one.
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
// Goes bar by bar with kThemeChords, and also rests on its last beat, under the fill.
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
// Eight bars, four to a source line; a bar holds one note of four beats or two of two.
const Melody kMiddle{
    {{76, 4}}, {{77, 4}},          {{79, 4}}, {{79, 2}, {74, 2}},
    {{72, 4}}, {{72, 2}, {77, 2}}, {{77, 4}}, {{74, 2}, {71, 2}},
};

// The first four chords of the verse, played without a melody.
const std::vector<Chord> kIntroChords{kC, kAm, kF, kG};

// Four bars that lead from the tune's last C back round to the intro.
const std::vector<Chord> kTurnaroundChords{kDm, kG, kF, kG};
// Unlike the verse and the theme it has no closing rest, so its last note sounds through the fill.
const Melody kTurnaround{
    {{74, 1}, {77, 1}, {81, 1}, {77, 1}},
    {{79, 2}, {74, 1}, {71, 1}},
    {{72, 1}, {77, 1}, {81, 1.5}, {79, 0.5}},
    {{79, 1}, {77, 1}, {74, 1}, {71, 1}},
};

// The sound of the tune; LeadTone turns it into envelope, harmonics and modulation.
enum class Lead { Soft, Bell, Bright };
enum class Bass { Roots, Eighths };
enum class Drums { None, HalfTime, Full, Driving };

// The pointers refer to the constant tables above and own nothing. The sections below are filled
// by position, so a change in the order of the fields changes their meaning there. Bass and pad
// have no switch to turn them off: they play in every bar.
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

// A beat of 0.5 s is 120 beats a minute, and 0.4 s is 150.
struct Arrangement {
    double beat;    // seconds
    int transpose;  // semitones
    std::vector<Section> sections;
};

// Writes one arrangement. `at` is where the bar being written starts; every part reads it and the beat.
class Writer {
public:
    // Keeps a reference to the track, which must outlive the writer; tempo and transposition are
    // copied.
    Writer(Track& track, const Arrangement& arrangement)
        : track_(track), beat_(arrangement.beat), transpose_(arrangement.transpose) {}

    // `tune` is null for a section without a melody, and `last` marks a section's final bar, the
    // only one that may carry the fill. The clock moves on only after all parts are written, since
    // each reads it as the start of the bar. At 0.5 s a beat a bar takes 2 s, so the third starts
    // at 4 s.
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
    // Every pitched part goes through here, so the transposition is applied once and in one place.
    // The drums do not, and keep their sound in any key.
    double Frequency(int note) const { return NoteFrequency(note + transpose_); }

    // Roots plays two notes a bar, the root and then the fifth. Eighths plays eight, the even ones
    // on the root and the odd ones an octave higher and quieter; each lasts 0.45 of a beat in a
    // slot of 0.5, which leaves a small gap between them.
    void AddBass(Bass style, const Chord& chord) {
        if (style == Bass::Roots) {
            Tone shape{
                .length = 0.9 * beat_, .amplitude = 0.32, .attack = 0.006, .decay = 0.5, .release = 0.06};
            shape.harmonics = {1, 0.5, 0.25};
            return AddHalves(chord.bass, chord.fifth, shape);
        }
        // Eighths that jump between the root and its octave: the rush's engine.
        for (int eighth = 0; eighth < 8; ++eighth)
            track_.Add(at_ + eighth * beat_ / 2,
                       Tone{.frequency = Frequency(chord.bass + (eighth % 2 ? 12 : 0)),
                            .length = 0.45 * beat_,
                            .amplitude = eighth % 2 ? 0.2 : 0.28,
                            .attack = 0.004,
                            .decay = 0.15,
                            .release = 0.03,
                            .harmonics = {1, 0.6, 0.3, 0.15}});
    }

    // Holds the whole chord for the full bar, very quietly and with a slow attack, so it fills in
    // behind the other parts.
    void AddPad(const Chord& chord) {
        for (int note : chord.notes)
            track_.Add(at_, Tone{.frequency = Frequency(note),
                                 .length = 4 * beat_,
                                 .amplitude = 0.035,
                                 .attack = 0.15,
                                 .release = 0.3,
                                 .harmonics = {1, 0.1}});
    }

    // A plucked FM tone: the stabs and the arpeggios.
    Tone Pluck(int note, double length, double amplitude, double fmRatio, double fmIndex) const {
        // The decay follows the length, 0.09 s for a note of 0.25 s, while the FM part fades in a
        // fixed 0.045 s, so a longer note keeps the same bright start.
        return {.frequency = Frequency(note),
                .length = length,
                .amplitude = amplitude,
                .attack = 0.003,
                .decay = length * 0.36,
                .release = 0.035,
                .harmonics = {1, 0.2},
                .fmRatio = fmRatio,
                .fmIndex = fmIndex,
                .fmDecay = 0.045};
    }

    // Beats count from 0, so 1 and 3 are the second and fourth of the bar. The length of 0.22 is
    // in seconds and does not change with the tempo.
    void AddStabs(const Chord& chord) {
        for (int note : chord.notes)
            for (double beat : {1.0, 3.0}) track_.Add(at_ + beat * beat_, Pluck(note, 0.22, 0.1, 1, 0.6));
    }

    // Sixteenths up and down the chord an octave above its voicing.
    void AddArpeggio(const Chord& chord) {
        // Six steps do not divide sixteen: the pattern runs twice and then through its first four
        // steps, and starts afresh with the next bar.
        const std::array<int, 6> order{0, 1, 2, 3, 2, 1};
        for (int step = 0; step < 16; ++step) {
            int index = order[static_cast<std::size_t>(step) % order.size()];
            // Index 3 stands for the lowest note two octaves up, which tops the run. The C chord
            // gives 72, 76, 79, 84, 79, 76.
            int note = index == 3 ? chord.notes[0] + 24 : chord.notes[static_cast<std::size_t>(index)] + 12;
            // A note lasts half a beat but the next comes after a quarter, so neighbours overlap.
            // The first of every four is louder and marks the beat.
            track_.Add(at_ + step * beat_ / 4, Pluck(note, 0.5 * beat_, step % 4 == 0 ? 0.07 : 0.05, 2, 0.8));
        }
    }

    // Takes the top note and then the middle one, for the C chord 67 and 64. Each lasts 1.9 of its
    // 2 beats, so the line is nearly unbroken.
    void AddCounter(const Chord& chord) {
        Tone shape{.length = 1.9 * beat_, .amplitude = 0.09, .attack = 0.04, .decay = 1.2, .release = 0.1};
        shape.harmonics = {1, 0.3, 0.1};
        shape.vibratoRate = 4.5;
        shape.vibratoDepth = 0.003;
        AddHalves(chord.notes[2], chord.notes[1], shape);
    }

    // Two notes a bar, on beats 1 and 3, in one shape.
    void AddHalves(int first, int second, Tone shape) {
        // `shape` is this function's own copy; only its frequency changes between the two notes.
        for (auto [beat, note] : {std::pair{0.0, first}, std::pair{2.0, second}}) {
            shape.frequency = Frequency(note);
            track_.Add(at_ + beat * beat_, shape);
        }
    }

    void AddTune(const std::vector<Note>& notes, int shift, Lead lead) {
        double beat = 0;
        for (const Note& n : notes) {
            // The rest is tested before the shift is added, because a shift of 12 would turn pitch
            // 0 into a real note.
            if (n.pitch) track_.Add(at_ + beat * beat_, LeadTone(n.pitch + shift, n.beats, lead));
            // Rests advance the beat too, or the notes after them would come early.
            beat += n.beats;
        }
    }

    Tone LeadTone(int note, double beats, Lead lead) const {
        Tone t;
        t.frequency = Frequency(note);
        // One beat at 0.5 s gives a tone of 0.46 s.
        t.length = beats * beat_ * 0.92;  // slightly detached
        t.attack = 0.01;
        // The release takes at most 30 percent of a short note: half a beat at 0.5 s is 0.23 s
        // long and gets 0.069 s, while a full beat reaches the limit of 0.08 s.
        t.release = std::min(0.08, t.length * 0.3);
        switch (lead) {
            case Lead::Soft:
                t.amplitude = 0.26;
                // A note held for the whole bar decays much more slowly, so it does not die away
                // long before the bar ends.
                t.decay = beats >= 4 ? 3 : 0.6;
                t.harmonics = {1, 0.35, 0.12, 0.05};
                // Notes shorter than a beat get no vibrato; at 5 cycles a second they would hardly
                // complete one.
                t.vibratoRate = beats >= 1 ? 5 : 0;
                t.vibratoDepth = 0.002;
                break;
            case Lead::Bell:
                t.amplitude = 0.22;
                t.attack = 0.004;
                // Follows the note's length with a floor of 0.25 s, so short bell notes still
                // ring: two beats at 0.5 s give 0.5 s.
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

    // The pitch drops from 110 to 45 Hz within the stroke, which makes it a thump and not a note.
    void Kick(double beat) {
        track_.Add(at_ + beat * beat_, Tone{.frequency = 110,
                                            .endFrequency = 45,
                                            .length = 0.16,
                                            .amplitude = 0.5,
                                            .attack = 0.001,
                                            .decay = 0.05,
                                            .release = 0.03});
    }

    // Snares and hats: noise bursts between two cut-offs.
    void Burst(double beat, double length, double amplitude, double lowCut, double highCut) {
        // Decay and release scale with the length so that they fit a very short burst: a hat of
        // 0.04 s releases in 0.01 s, a snare of 0.12 s in 0.03 s.
        track_.Add(at_ + beat * beat_, Noise{.length = length,
                                             .amplitude = amplitude,
                                             .attack = 0.001,
                                             .decay = length / 3,
                                             .release = std::min(0.03, length / 4),
                                             .lowCut = lowCut,
                                             .highCut = highCut});
    }
    // The snare's band ends at 6000 Hz, where the hat's begins, so the two stay apart by ear.
    void Snare(double beat, double amplitude = 0.12) { Burst(beat, 0.12, amplitude, 1200, 6000); }
    void Hat(double beat, double amplitude, double length = 0.04) {
        Burst(beat, length, amplitude, 6000, 10000);
    }

    void AddDrums(Drums style, bool fill) {
        switch (style) {
            case Drums::None:
                break;
            // One kick and one snare a bar, on the first and third beats, with soft hats between
            // the beats.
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
                // The odd eighths, between the beats, are the louder ones.
                for (int eighth = 0; eighth < 8; ++eighth) Hat(eighth * 0.5, eighth % 2 ? 0.07 : 0.045);
                break;
            case Drums::Driving:
                for (int beat = 0; beat < 4; ++beat) Kick(beat);
                Snare(1);
                Snare(3);
                for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
                    // The third sixteenth of each beat lies halfway to the next one. Its hat is
                    // louder and four times as long as the others, like an opened hi-hat.
                    bool offBeat = sixteenth % 4 == 2;
                    Hat(sixteenth * 0.25, offBeat ? 0.08 : 0.035, offBeat ? 0.12 : 0.03);
                }
                break;
        }
        // Added on top of the style's own pattern, over the last beat of the bar. The four strokes
        // grow from 0.07 through 0.09 and 0.11 to 0.13.
        if (fill)
            for (double beat : {3.0, 3.25, 3.5, 3.75}) Snare(beat, 0.07 + 0.02 * (beat - 3) * 4);
    }

    Track& track_;
    double beat_;
    int transpose_;
    // Start of the current bar, in seconds from the start of the track.
    double at_ = 0;
};

// Counts chords and not melody bars, because a section may have no melody.
int Bars(const Arrangement& arrangement) {
    int bars = 0;
    for (const Section& s : arrangement.sections) bars += static_cast<int>(s.chords->size());
    return bars;
}

Track Render(const Arrangement& arrangement) {
    // The length is a whole number of bars, so the track starts over on a bar line.
    Track track(Bars(arrangement) * 4 * arrangement.beat, /*loops=*/true);
    Writer writer(track, arrangement);
    for (const Section& s : arrangement.sections)
        for (std::size_t bar = 0; bar < s.chords->size(); ++bar)
            writer.Bar(s, (*s.chords)[bar], s.melody ? &(*s.melody)[bar] : nullptr,
                       bar + 1 == s.chords->size());
    // Comes after the last bar, so the level is set for the finished mix and the amplitudes above
    // matter only relative to one another.
    track.Normalise(0.6);
    return track;
}

}  // namespace

// The sections have 4, 8, 8, 8, 8, 8 and 4 bars, 48 in all; at 2 s a bar the loop lasts 96 s.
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
    // Copied after the stabs and drums are set, so it has both and differs only in the counter
    // line and the fill.
    Section verseWithCounter = verse;
    verseWithCounter.counter = true;
    verseWithCounter.fill = true;
    Section middle{&kMiddleChords, &kMiddle};
    middle.arpeggio = true;
    middle.drums = Drums::HalfTime;
    // The 12 raises only the tune by an octave; chords, bass and counter stay where they are.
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

// Uses the same chord and melody tables as the calmer loop, but with the eighth-note bass
// throughout, busier drums and no intro or turnaround.
Track RushHourLoop() {
    Section verse{&kVerseChords, &kVerse, 0, Lead::Bright, Bass::Eighths};
    verse.stabs = true;
    verse.drums = Drums::Driving;
    Section theme{&kThemeChords, &kTheme, 0, Lead::Bright, Bass::Eighths};
    theme.arpeggio = true;
    theme.drums = Drums::Driving;
    theme.fill = true;
    // The shift of 12 adds to the arrangement's 2, so the melody's first note, 76, sounds as 90.
    Section middle{&kMiddleChords, &kMiddle, 12, Lead::Bell, Bass::Eighths};
    middle.arpeggio = true;
    middle.drums = Drums::Full;
    Section verseHigh{&kVerseChords, &kVerse, 12, Lead::Bell, Bass::Eighths};
    verseHigh.stabs = true;
    verseHigh.counter = true;
    verseHigh.drums = Drums::Driving;
    verseHigh.fill = true;
    // Four sections of 8 bars at 1.6 s a bar make 51.2 s, two semitones above the written pitch.
    return Render({0.4, 2, {verse, theme, middle, verseHigh}});
}

}  // namespace soundgen
