// Turns the bytes a terminal sends into PC key events: escape sequences of the xterm
// family, tmux and the Linux console (and any the terminal's description adds), Alt as
// ESC + key told apart from a lone Esc by a short delay, UTF-8 characters as CP437
// bytes (or the placeholder byte carrying a character the code page lacks), mouse reports and
// bracketed pastes. Strings the terminal sends (OSC, DCS, SOS, PM and APC: titles, clipboard and
// status replies) and CSI sequences of any length are swallowed whole, never typed. A pure function
// of the bytes and the times they arrived: the caller passes the clock in.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/backend.h"

namespace platform::terminal {

class KeyDecoder {
 public:
  // How long a lone ESC waits for a following byte before it counts as the Esc key.
  static constexpr int kEscapeDelayMs = 25;
  // How long an unfinished escape sequence or UTF-8 character waits for the rest.
  static constexpr int kSequenceTimeoutMs = 100;
  // How long a paste may go without a byte before it counts as ended without its end mark.
  static constexpr int kPasteTimeoutMs = 1000;

  // A sequence from the terminal's description; it wins over the built-in reading.
  void AddSequence(const std::string& bytes, const InputEvent& event);

  // Bytes that arrived at now_ms; complete events are appended to out.
  void Feed(std::string_view bytes, long long now_ms, std::vector<InputEvent>& out);
  // Time passed without input: resolves what has waited long enough.
  void Expire(long long now_ms, std::vector<InputEvent>& out);
  // Milliseconds until Expire has something to resolve; -1 when nothing waits.
  int MsUntilDeadline(long long now_ms) const;

  bool InPaste() const { return in_paste_; }

 private:
  // What a sequence too long to keep still swallows of the bytes after it.
  enum class Swallow : uint8_t {
    None,
    Csi,     // to its final byte
    String,  // to ST (ESC backslash)
    Osc,     // to ST or BEL
  };

  struct Step {
    size_t length = 0;  // bytes consumed; 0: more bytes are needed
    bool has_event = false;
    InputEvent event;
    Swallow rest = Swallow::None;
  };

  // Consumes length bytes and swallows what follows up to the sequence's end.
  static Step Swallowing(size_t length, Swallow rest);
  int SequenceWaitMs(long long now_ms) const;  // -1: no sequence waits
  void Drain(std::vector<InputEvent>& out, bool expired);
  bool SwallowRest();  // false: waits for more bytes
  void EndStalePaste(long long now_ms, std::vector<InputEvent>& out);
  Step Next(std::string_view s) const;
  Step NextEscape(std::string_view s) const;
  Step NextCsi(std::string_view s) const;
  Step NextSs3(std::string_view s) const;
  Step NextString(std::string_view s) const;
  Step NextUtf8(std::string_view s) const;
  Step Expired(std::string_view s) const;
  void Emit(const Step& step, std::vector<InputEvent>& out);

  std::string pending_;
  long long last_byte_ms_ = 0;
  bool in_paste_ = false;
  bool paste_after_cr_ = false;  // CR LF in a paste is one Enter
  Swallow swallow_ = Swallow::None;
  std::map<std::string, InputEvent, std::less<>> extra_;
};

}  // namespace platform::terminal
