// The random episodes of the key fuzzer: an initial text, a buffer size and a window,
// then edit calls of random keys: every bound key and prefix pair of the command table,
// unbound pairs, printable and high characters (in format episodes also characters the
// code page lacks), control characters, exit keys, pastes,
// the prompts of the block file, print and find commands answered with random input,
// and now and then a hang-up.
// Everything follows from the seed and the episode number.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "tests/fuzz/fuzz_host.h"

namespace fuzz {

class Generator {
 public:
  Generator(uint64_t seed, uint64_t episode);

  Episode Start();
  // An episode whose notes file is UTF-8 (LF line ends, or CR LF behind a byte order
  // mark) with characters the code page lacks among those it has.
  Episode StartFormats();
  // The next call, made knowing the current text (find strings are often taken from
  // it); none once the episode has its calls.
  std::optional<Call> Next(const std::string& text);

 private:
  int Below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

  std::string MakeText(size_t capacity);
  std::string MakeUtf8Text();
  std::string MakeLine(int length);
  uint8_t TextByte();
  Window MakeWindow();

  // Key emitters (all of them keep "/" out of typed text).
  void Byte(Keys& keys, uint8_t byte);
  void Name(Keys& keys, const char* name);
  void Typed(Keys& keys, const std::string& bytes, bool literal_controls);
  void Action(Keys& keys, const std::string& text);
  void BoundKey(Keys& keys);
  void PrefixPair(Keys& keys, bool bound);
  void PromptAnswer(Keys& keys, const std::string& answer);
  void PromptEdits(Keys& keys);
  void FileCommand(Keys& keys, bool write);
  void FindCommand(Keys& keys, const std::string& text, bool replace);
  void ReplaceAnswers(Keys& keys);
  void Paste(Keys& keys, const std::string& text);
  void OwnCharacter(Keys& keys);  // a character the code page lacks
  std::string FindString(const std::string& text);
  std::string Options();

  std::mt19937_64 rng_;
  // The host's restarts come from a stream of their own, so that adding them left every
  // episode's text and keys as they were.
  std::mt19937_64 restarts_;
  int calls_left_ = 0;
  bool own_characters_ = false;  // format episodes type and paste kOwnCharacters too
};

}  // namespace fuzz
