// The score: everything a song is made from, read from assets/scores/<id>.json (the format
// is documented in assets/scores/README.md). Parsing checks every key, so a typo in a score
// stops the build with a message that names the file and the field.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/compose/dsp.h"
#include "tools/compose/theory.h"

namespace compose {

enum class InstrumentType { KICK, SNARE, CLAP, HAT, TOM, CRASH, RISER, BASS, CHORD, ARP, MELODY };

/// One instrument of a score with its sound. Drum types use the drum fields, the pitched
/// types (bass, chord, arp, melody) the oscillator, filter and envelope fields.
struct Instrument {
  std::string name;
  InstrumentType type = InstrumentType::KICK;
  double gain = 1.0;      ///< linear
  double pan = 0.0;       ///< -1 left .. 1 right
  double reverb = 0.0;    ///< send level 0..1
  double delay = 0.0;     ///< send level 0..1
  double duck = 0.0;      ///< side-chain depth under the kick, 0..1
  double highPass = 0.0;  ///< Hz, 0 for none
  // Drums.
  double tune = 0.0;   ///< Hz of the body; 0 takes the type's own
  double decay = 0.0;  ///< seconds; 0 takes the type's own
  double tone = 0.5;   ///< 0 dark .. 1 bright
  double click = 0.0;  ///< kick and tom: level of the beater's 2-5 kHz click, 0..1
  // Pitched instruments.
  Oscillator::Wave wave = Oscillator::Wave::SAW;
  bool fm = false;         ///< two-operator FM (electric piano, bells) instead of the oscillator
  double fmRatio = 1.0;    ///< modulator frequency / carrier frequency
  double fmIndex = 2.0;    ///< modulation depth at the note's start
  int voices = 1;          ///< detuned copies per note
  double detune = 0.0;     ///< cents between the outermost copies
  double spread = 0.5;     ///< stereo width of the copies, 0..1
  double sub = 0.0;        ///< sine an octave below, 0..1
  double harmonics = 0.0;  ///< level of the overtones a small speaker plays (250 Hz-2 kHz), 0..1
  double cutoff = 2000.0;  ///< Hz
  double resonance = 0.1;  ///< 0..1
  double envAmount = 0.0;  ///< Hz added to the cutoff at the filter envelope's peak
  Envelope amp;
  Envelope filter{0.002, 0.3, 0.0, 0.2};
  int octave = 4;              ///< octave of the key's tonic for degree 1 (C4 = 60)
  double vibrato = 0.0;        ///< semitones
  double noteLength = 1.0;     ///< fraction of the written length that sounds (staccato < 1)
  std::string arpMode = "up";  ///< up, down, updown
  int arpOctaves = 1;
  bool chart = true;  ///< drum hits of this instrument may become moves
};

/// How one section is charted; `every` 0 leaves the section without moves.
struct ChartRule {
  int every = 0;       ///< fewest beats between two moves on the beat
  bool pairs = false;  ///< a second move half a beat after a move on the beat
};

struct Section {
  std::string name;
  int bars = 1;
  std::vector<std::string> chords;           ///< one token per bar, cycled
  std::map<std::string, std::string> parts;  ///< instrument name -> pattern text
  std::map<std::string, std::string> fill;   ///< patterns replacing parts in the last bar
  int riserBars = 0;                         ///< a riser ends with the section, over this many bars
  ChartRule chart;
  bool rainbow = false;  ///< the song's last section, for the rainbow mode
  int transpose = 0;     ///< semitones every pitched part moves (a key lift into the last section)
};

struct Mix {
  double reverbRoom = 0.75;
  double reverbDamping = 0.5;
  int delaySteps = 3;  ///< delay time in sixteenths
  double delayFeedback = 0.35;
  double presence = 3.0;  ///< dB of lift around 3 kHz on the master, where a phone speaker is loud
  double lows = -3.0;     ///< dB around 60 Hz on the master: the sub a phone cannot play anyway
};

struct Score {
  std::string id, title, artist, genre;
  double tempo = 120.0;  ///< beats per minute
  int meter = 4;         ///< beats per bar: 4 or 3
  Key key;
  std::string keyText;
  bool fixedBeatTrack = true;  ///< false: the game finds the beats by analysis
  double swing = 0.0;          ///< delay of every second sixteenth, in sixteenths
  double startTime = 0.25;     ///< seconds of silence before beat 0
  std::string clip;            ///< "" for a song; "intro" or "loop" for a tutorial clip
  uint32_t seed = 1;
  int tier = 1;
  int diamondEvery = 8;  ///< every n-th forward move carries a diamond (0: none)
  int upLength = 8;      ///< beats of the long run after an upward move
  int unlockWithDiamonds = 0;
  Mix mix;
  std::vector<Instrument> instruments;
  std::vector<Section> sections;

  double beatSeconds() const { return 60.0 / tempo; }
  double stepSeconds() const { return beatSeconds() / 4.0; }
  int stepsPerBar() const { return meter * 4; }
  int totalBars() const;
  const Instrument* instrument(const std::string& name) const;
};

/// Parses a score; throws std::runtime_error whose text begins with `sourceName`.
Score parseScore(const std::string& jsonText, const std::string& sourceName);

/// Reads and parses a score file.
Score loadScore(const std::string& path);

/// Reads a whole text file; throws naming the path when it cannot.
std::string readTextFile(const std::string& path);

}  // namespace compose
