/*
 * Parses patch text in one pass. g_Parse_Synth_Patch cuts the text into lines, strips comments and
 * blanks, and hands the words of each remaining line to a Line_Reader, which stores the values in
 * a patch local to the parse. A voice key applies to the newest entry in the voices list, so the
 * order of lines matters. A failure travels back as false with a problem text, to which the parse
 * loop adds the line number. Limits that depend on the whole patch are checked after the last
 * line, and the caller's patch is assigned once they have passed.
 */
#include "Synth_Patch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Removing '\r' is what lets CR LF sources parse: split_words does not treat it as a separator, so
// it would stick to the last word.
std::string_view trim(std::string_view s) {
  const auto not_space = [](char c) { return c != ' ' && c != '\t' && c != '\r'; };
  while (!s.empty() && !not_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && !not_space(s.back())) s.remove_suffix(1);
  return s;
}

// The words are views into the caller's text and must not outlive it. A trimmed, non-empty line
// gives at least one word, which Line_Reader::read relies on when it takes w[0].
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

std::optional<double> to_number(std::string_view word) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12x" fails while "1e3" gives 1000. from_chars also accepts
  // "inf" and "nan"; a NaN would pass the range test in number(), because both of its comparisons
  // would be false.
  if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<Synth_Wave> to_wave(std::string_view word) {
  if (word == "sine") return Synth_Wave::Sine;
  if (word == "triangle") return Synth_Wave::Triangle;
  if (word == "square") return Synth_Wave::Square;
  if (word == "saw") return Synth_Wave::Saw;
  if (word == "noise") return Synth_Wave::Noise;
  return std::nullopt;
}

// Reads one line; on failure sets `problem` (without the line number).
class Line_Reader {
 public:
  Line_Reader(Synth_Patch& patch, std::string& problem) : patch_(patch), problem_(problem) {}

  bool read(const std::vector<std::string_view>& w) {
    const std::string_view key = w[0];
    if (key == "voice") return read_voice(w);
    if (key == "volume") return number(w, 0, 1, patch_.volume);
    // The lower bound keeps 0 out, since seconds() reads a duration of 0 as not set.
    if (key == "duration") return number(w, 0.001, Synth_Patch::kMaxSeconds, patch_.duration);
    if (key == "seed") {
      double seed = 0;
      // These bounds make the cast to 32 bits below safe from overflow.
      if (!number(w, 1, 4294967295.0, seed)) return false;
      if (seed != std::floor(seed)) return fail("seed must be a whole number");
      patch_.seed = static_cast<std::uint32_t>(seed);
      return true;
    }
    // The keys above work without a voice; those below need one, and back() on an empty list is
    // undefined. The reference is fetched anew for each line because adding a voice can move the
    // others in memory.
    if (patch_.voices.empty()) return fail("'" + std::string(key) + "' before the first 'voice' line (or unknown key)");
    Synth_Voice& v = patch_.voices.back();
    if (key == "start") return number(w, 0, Synth_Patch::kMaxSeconds, v.start);
    if (key == "attack") return number(w, 0, Synth_Patch::kMaxSeconds, v.attack);
    if (key == "hold") return number(w, 0, Synth_Patch::kMaxSeconds, v.hold);
    if (key == "release") return number(w, 0, Synth_Patch::kMaxSeconds, v.release);
    if (key == "curve") return number(w, 0.1, 10, v.curve);
    if (key == "level") return number(w, 0, 1, v.level);
    // A filter cannot be given as 0, the value for off; a voice goes without one by leaving the
    // key out.
    if (key == "lowpass") return number(w, 20, 20000, v.lowpass);
    if (key == "highpass") return number(w, 20, 20000, v.highpass);
    if (key == "pitch") return read_pitch(w, v);
    return fail("unknown key '" + std::string(key) + "'");
  }

 private:
  bool fail(std::string message) {
    problem_ = std::move(message);
    return false;
  }

  // Both limits are inclusive, and out keeps its old value on failure.
  bool number(const std::vector<std::string_view>& w, double low, double high, double& out) {
    if (w.size() != 2) return fail("'" + std::string(w[0]) + "' takes one number");
    const auto value = to_number(w[1]);
    if (!value) return fail("'" + std::string(w[1]) + "' is not a number");
    if (*value < low || *value > high) {
      return fail("'" + std::string(w[0]) + "' must lie in " + std::to_string(low) + " .. " + std::to_string(high));
    }
    out = *value;
    return true;
  }

  bool read_voice(const std::vector<std::string_view>& w) {
    if (w.size() != 2) return fail("'voice' takes one wave name");
    const auto wave = to_wave(w[1]);
    if (!wave) return fail("unknown wave '" + std::string(w[1]) + "' (sine, triangle, square, saw, noise)");
    if (patch_.voices.size() >= Synth_Patch::kMaxVoices) return fail("too many voices");
    // A voice starts from the defaults, so a bare "voice sine" is already complete: 440 Hz for
    // 0.001 + 0.05 = 0.051 s.
    patch_.voices.push_back(Synth_Voice{});
    patch_.voices.back().wave = *wave;
    return true;
  }

  bool read_pitch(const std::vector<std::string_view>& w, Synth_Voice& v) {
    if (v.wave == Synth_Wave::Noise) return fail("'pitch' has no meaning for a noise voice");
    if (w.size() != 2 && w.size() != 3) return fail("'pitch' takes a start and an optional end frequency");
    double values[2] = {0, 0};
    for (std::size_t i = 1; i < w.size(); ++i) {
      const auto value = to_number(w[i]);
      if (!value) return fail("'" + std::string(w[i]) + "' is not a number");
      // The floor of 1 Hz also keeps pitch_start from being zero, by which the renderer divides to
      // get the sweep ratio.
      if (*value < 1 || *value > 20000) return fail("pitch must lie in 1 .. 20000 Hz");
      values[i - 1] = *value;
    }
    v.pitch_start = values[0];
    // With one frequency the end equals the start, giving a steady tone.
    v.pitch_end = w.size() == 3 ? values[1] : values[0];
    return true;
  }

  Synth_Patch& patch_;
  std::string& problem_;
};

}  // namespace

// A set duration wins even when voices run longer or stop earlier. Otherwise the latest end
// counts, whichever voice it belongs to.
double Synth_Patch::seconds() const {
  if (duration > 0) return duration;
  double end = 0;
  for (const Synth_Voice& v : voices) end = std::max(end, v.end());
  return end;
}

std::size_t Synth_Patch::sample_count() const {
  return static_cast<std::size_t>(std::llround(seconds() * kSampleRate));
}

bool g_Parse_Synth_Patch(std::string_view text, Synth_Patch& out, std::string& error) {
  if (text.size() > Synth_Patch::kMaxSourceBytes) {
    error = "source is larger than " + std::to_string(Synth_Patch::kMaxSourceBytes) + " bytes";
    return false;
  }
  Synth_Patch patch;
  std::string problem;
  Line_Reader reader(patch, problem);
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    // Blank and comment lines are counted too, so the number in an error matches the source.
    ++line_number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    if (!reader.read(split_words(line))) {
      error = "line " + std::to_string(line_number) + ": " + problem;
      return false;
    }
  }
  if (patch.voices.empty()) {
    error = "no 'voice' in the source";
    return false;
  }
  // Each time is limited on its own, but their sum is not: start 20 with hold 20 passes line by
  // line and still ends after 40 s.
  if (patch.seconds() > Synth_Patch::kMaxSeconds) {
    error = "the sound would last longer than " + std::to_string(static_cast<int>(Synth_Patch::kMaxSeconds)) + " s";
    return false;
  }
  // Reached when the voices' times are all zero or tiny: 0.00001 s * 44100 is 0.441, which rounds
  // to 0.
  if (patch.sample_count() == 0) {
    error = "the sound is shorter than one sample";
    return false;
  }
  out = std::move(patch);
  return true;
}
