// Terminfo capabilities for the renderer and the decoder. Key strings only add to the
// decoder's built-in forms; where they differ, the terminal's own description wins.
#include "platform/terminal/terminal_caps.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/key_codes.h"
#include "platform/terminal/terminfo.h"

namespace platform::terminal {

namespace {

void AppendNumber(std::string& out, int n) {
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

std::string Csi(int n, char final) {
  std::string out = "\x1b[";
  AppendNumber(out, n);
  out += final;
  return out;
}

// Nearly every terminal writes its moves as ESC [ n X, 0- or 1-based: those are formatted
// here, since terminfo's interpreter costs more than the rest of a typed key's update.
// Returns null when the capability has another form.
std::function<std::string(int)> CsiForm(const std::string& cap, bool count) {
  for (int add = 0; add <= 1; ++add) {
    const std::string form = add == 0 ? "\x1b[%p1%d" : "\x1b[%i%p1%d";
    if (cap.size() != form.size() + 1 || cap.compare(0, form.size(), form) != 0) continue;
    const char final = cap.back();
    return [add, final, count](int n) {
      return count && n + add == 1 ? std::string("\x1b[") + final : Csi(n + add, final);
    };
  }
  return nullptr;
}

std::function<std::string(int)> Param1(const std::string& cap) {
  if (cap.empty()) return nullptr;
  if (auto csi = CsiForm(cap, false)) return csi;
  return [cap](int n) { return TerminfoParam(cap, n); };
}

// A count of 1 is the default of insert, delete and the relative moves: ESC [ 1 @ is
// ESC [ @, a byte shorter on every typed character.
std::function<std::string(int)> Count(const std::string& cap) {
  if (cap.empty()) return nullptr;
  if (auto csi = CsiForm(cap, true)) return csi;
  return [cap](int n) {
    std::string s = TerminfoParam(cap, n);
    if (s.size() == 4 && s[0] == '\x1b' && s[1] == '[' && s[2] == '1') s.erase(2, 1);
    return s;
  };
}

// Two 0-based numbers in, written 1-based as ESC [ a ; b X by nearly every terminal:
// formatted here, as the one-number forms are; other forms go through terminfo.
std::function<std::string(int, int)> Param2(const std::string& cap, char final) {
  if (cap == std::string("\x1b[%i%p1%d;%p2%d") + final) {
    return [final](int a, int b) {
      std::string out = Csi(a + 1, ';');
      AppendNumber(out, b + 1);
      out += final;
      return out;
    };
  }
  return [cap](int a, int b) { return TerminfoParam(cap, a, b); };
}

// The scroll region, 0-based rows in, as the terminal writes it.
std::function<std::string(int, int)> ScrollRegion(const std::string& csr) {
  if (csr.empty()) return nullptr;
  return Param2(csr, 'r');
}

// Terminfo's repeat writes the glyph (a byte) and then repeats it; the renderer writes
// the glyph itself (in UTF-8) and takes only what follows it: the description must
// begin with the glyph, so a letter stands in for it and is cut off again.
std::function<std::string(int)> RepeatLast(const std::string& rep) {
  static constexpr std::string_view kGlyphFirst = "%p1%c";
  if (rep.compare(0, kGlyphFirst.size(), kGlyphFirst) != 0) return nullptr;
  if (rep.substr(kGlyphFirst.size()) == "\x1b[%p2%{1}%-%db") {
    return [](int n) { return n == 1 ? std::string("\x1b[b") : Csi(n, 'b'); };
  }
  return [rep](int n) {
    std::string s = TerminfoParam(rep, 'x', n + 1);
    return s.empty() ? s : s.substr(1);
  };
}

bool IsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string(term).rfind("linux", 0) == 0;
}

InputEvent KeyEvent(std::optional<BiosKey> key) {
  InputEvent e;
  if (key) {
    e.key = *key;
  } else {
    e.kind = InputEvent::Kind::ScrollLockToggle;
  }
  return e;
}

}  // namespace

int TerminfoColours() { return std::max(0, TerminfoNumber("colors")); }

TerminalCaps CapsFromTerminfo(int colours) {
  TerminalCaps caps = AnsiCaps();
  caps.colours = colours;
  std::string cup = TerminfoString("cup");
  if (cup.empty()) return caps;
  caps.move_to = Param2(cup, 'H');
  caps.move_to_column = Param1(TerminfoString("hpa"));
  caps.move_right = Count(TerminfoString("cuf"));
  caps.move_left = Count(TerminfoString("cub"));
  caps.move_up = Count(TerminfoString("cuu"));
  caps.move_down = Count(TerminfoString("cud"));
  caps.cursor_down = TerminfoString("cud1");
  caps.insert_character = TerminfoString("ich1");
  caps.insert_characters = Count(TerminfoString("ich"));
  caps.enter_insert_mode = TerminfoString("smir");
  caps.exit_insert_mode = TerminfoString("rmir");
  if (caps.enter_insert_mode.empty() || caps.exit_insert_mode.empty()) {
    caps.enter_insert_mode.clear();
    caps.exit_insert_mode.clear();
  }
  caps.delete_character = TerminfoString("dch1");
  caps.delete_characters = Count(TerminfoString("dch"));
  // Only the DEC forms are known to save the pen along with the position.
  bool dec_save = TerminfoString("sc") ==
                      "\x1b"
                      "7" &&
                  TerminfoString("rc") ==
                      "\x1b"
                      "8";
  if (!dec_save) caps.save_cursor = caps.restore_cursor = "";
  std::string clear = TerminfoString("clear");
  if (!clear.empty()) caps.clear_screen = clear;
  caps.hide_cursor = TerminfoString("civis");
  caps.show_cursor = TerminfoString("cnorm");
  std::string style = TerminfoString("Ss");
  if (!style.empty()) {
    caps.cursor_style = Param1(style);
  } else if (IsLinuxConsole()) {
    caps.cursor_style = nullptr;
  }
  caps.scroll_region = ScrollRegion(TerminfoString("csr"));
  caps.scroll_forward = TerminfoString("ind");
  caps.scroll_reverse = TerminfoString("ri");
  caps.scroll_forward_lines = Count(TerminfoString("indn"));
  caps.scroll_reverse_lines = Count(TerminfoString("rin"));
  caps.insert_line = TerminfoString("il1");
  caps.delete_line = TerminfoString("dl1");
  caps.insert_lines = Count(TerminfoString("il"));
  caps.delete_lines = Count(TerminfoString("dl"));
  caps.erase_characters = Count(TerminfoString("ech"));
  caps.repeat_last = RepeatLast(TerminfoString("rep"));
  caps.background_erase = TerminfoFlag("bce");
  caps.last_cell_safe = !TerminfoFlag("am") || TerminfoFlag("xenl");
  caps.blink = !TerminfoString("blink").empty();
  return caps;
}

void AddTerminfoKeys(KeyDecoder& decoder) {
  struct Entry {
    const char* name;
    NamedKey key;
    int modifiers;
  };
  static constexpr Entry kEntries[] = {
      {"kcuu1", NamedKey::Up, 0},           {"kcud1", NamedKey::Down, 0},
      {"kcub1", NamedKey::Left, 0},         {"kcuf1", NamedKey::Right, 0},
      {"khome", NamedKey::Home, 0},         {"kend", NamedKey::End, 0},
      {"kpp", NamedKey::PageUp, 0},         {"knp", NamedKey::PageDown, 0},
      {"kich1", NamedKey::Insert, 0},       {"kdch1", NamedKey::Delete, 0},
      {"kb2", NamedKey::Centre, 0},         {"kUP5", NamedKey::Up, kCtrl},
      {"kDN5", NamedKey::Down, kCtrl},      {"kLFT5", NamedKey::Left, kCtrl},
      {"kRIT5", NamedKey::Right, kCtrl},    {"kHOM5", NamedKey::Home, kCtrl},
      {"kEND5", NamedKey::End, kCtrl},      {"kPRV5", NamedKey::PageUp, kCtrl},
      {"kNXT5", NamedKey::PageDown, kCtrl}, {"kIC5", NamedKey::Insert, kCtrl},
      {"kDC5", NamedKey::Delete, kCtrl},
  };
  for (const Entry& entry : kEntries) {
    decoder.AddSequence(TerminfoString(entry.name),
                        KeyEvent(NamedKeyPair(entry.key, entry.modifiers)));
  }
  // kf1-kf12 plain, kf13-kf24 with Shift, kf25-kf36 with Ctrl, kf49-kf60 with Alt.
  static constexpr int kModifierOfBlock[5] = {0, kShift, kCtrl, kCtrl | kShift, kAlt};
  for (int block = 0; block < 5; ++block) {
    if (block == 3) continue;  // Ctrl-Shift has no PC code of its own
    for (int f = 0; f < 12; ++f) {
      std::string name = "kf" + std::to_string(block * 12 + f + 1);
      auto key = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + f);
      decoder.AddSequence(TerminfoString(name.c_str()),
                          KeyEvent(NamedKeyPair(key, kModifierOfBlock[block])));
    }
  }
  InputEvent back_tab;
  back_tab.key = BiosKey{0, 0x0F};
  decoder.AddSequence(TerminfoString("kcbt"), back_tab);
}

}  // namespace platform::terminal
