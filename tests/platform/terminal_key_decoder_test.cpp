// The terminal key decoder, driven by the bytes that xterm, tmux and the Linux console
// send, with the time each read arrived.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace platform::terminal {
namespace {

using Kind = InputEvent::Kind;

// Gives one token per event, joined by single spaces, so a whole decode compares as one string and
// a failure prints readably. No events give the empty string, which is how the cases say that the
// bytes produced nothing. A key prints as two hex bytes, ASCII then scan code, so Alt-x is 00/2D.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    if (!out.empty()) out += ' ';
    // The longest text is a mouse event with two 11-character numbers, 30 characters and the NUL,
    // so 32 bytes hold all the forms below.
    char text[32];
    switch (e.kind) {
      case Kind::Key:
        std::snprintf(text, sizeof text, "%02X/%02X", e.key.ascii, e.key.scan);
        // The pair has to go to out before the buffer is used again for the character; the append
        // after the switch then adds only the suffix. FEh with U+20AC thus becomes FE/00+U20AC,
        // one token without a space.
        if (e.character != 0) {
          out += text;
          std::snprintf(text, sizeof text, "+U%04X", static_cast<unsigned>(e.character));
        }
        break;
      case Kind::Mouse:
        // A button other than Left prints as R, and the column comes before the row.
        std::snprintf(text, sizeof text, "Mouse%c@%d,%d", e.button == MouseButton::Left ? 'L' : 'R',
                      e.column, e.row);
        break;
      case Kind::ScrollLockToggle:
        std::snprintf(text, sizeof text, "ScrollLock");
        break;
      case Kind::PasteBegin:
        std::snprintf(text, sizeof text, "PasteBegin");
        break;
      case Kind::PasteEnd:
        std::snprintf(text, sizeof text, "PasteEnd");
        break;
      // A kind without a name here still leaves a token, so an event that a case does not expect
      // makes the comparison fail instead of vanishing.
      default:
        std::snprintf(text, sizeof text, "Other");
        break;
    }
    out += text;
  }
  return out;
}

// Feeds the bytes in one read, then lets the Esc delay pass.
std::string Decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // The two times lie 1000 ms apart, which covers more than the Esc delay: an unfinished sequence
  // is dropped by then and a paste without its end mark is closed. Decode therefore shows the
  // final state, and cases about what is still waiting need DecodeReads.
  decoder.Feed(bytes, 1000, events);
  decoder.Expire(2000, events);
  return Describe(events);
}

// The key is only the label printed on a failure. The bytes end at their first NUL, so a key that
// sends a NUL byte cannot stand in such a table. In the strings, a hex escape takes in all the hex
// digits behind it, which is why ESC and a following e, E or 1 are written as two adjacent
// literals.
struct Case {
  const char* key;
  const char* bytes;
  const char* expected;
};

// The measured key table: what each key sends and the BIOS pair it must become.
const Case kKeyTable[] = {
    {"F1", "\x1bOP", "00/3B"},
    {"F2", "\x1bOQ", "00/3C"},
    {"F3", "\x1bOR", "00/3D"},
    {"F4", "\x1bOS", "00/3E"},
    {"F5", "\x1b[15~", "00/3F"},
    {"F6", "\x1b[17~", "00/40"},
    {"F7", "\x1b[18~", "00/41"},
    {"F8", "\x1b[19~", "00/42"},
    {"F9", "\x1b[20~", "00/43"},
    {"F10", "\x1b[21~", "00/44"},
    {"F11", "\x1b[23~", "00/85"},
    {"F12 is the Scroll Lock key", "\x1b[24~", "ScrollLock"},
    {"Shift-F1", "\x1b[1;2P", "00/54"},
    {"Shift-F4", "\x1b[1;2S", "00/57"},
    {"Shift-F5", "\x1b[15;2~", "00/58"},
    {"Shift-F10", "\x1b[21;2~", "00/5D"},
    {"Shift-F11", "\x1b[23;2~", "00/87"},
    {"Shift-F12", "\x1b[24;2~", "00/88"},
    {"Ctrl-F1", "\x1b[1;5P", "00/5E"},
    {"Ctrl-F10", "\x1b[21;5~", "00/67"},
    {"Ctrl-F12", "\x1b[24;5~", "00/8A"},
    {"Alt-F1", "\x1b[1;3P", "00/68"},
    {"Alt-F10", "\x1b[21;3~", "00/71"},
    {"Alt-F12", "\x1b[24;3~", "00/8C"},
    {"Up", "\x1b[A", "00/48"},
    {"Up, keypad mode", "\x1bOA", "00/48"},
    {"Down", "\x1b[B", "00/50"},
    {"Down, keypad mode", "\x1bOB", "00/50"},
    {"Left", "\x1b[D", "00/4B"},
    {"Left, keypad mode", "\x1bOD", "00/4B"},
    {"Right", "\x1b[C", "00/4D"},
    {"Right, keypad mode", "\x1bOC", "00/4D"},
    {"Ctrl-Up", "\x1b[1;5A", "00/8D"},
    {"Ctrl-Down", "\x1b[1;5B", "00/91"},
    {"Ctrl-Left", "\x1b[1;5D", "00/73"},
    {"Ctrl-Right", "\x1b[1;5C", "00/74"},
    {"Shift-Left", "\x1b[1;2D", "00/4B"},
    {"Shift-Right", "\x1b[1;2C", "00/4D"},
    {"Shift-Up", "\x1b[1;2A", "00/48"},
    {"Shift-Down", "\x1b[1;2B", "00/50"},
    {"Alt-Left", "\x1b[1;3D", "00/9B"},
    {"Alt-Up", "\x1b[1;3A", "00/98"},
    {"Home", "\x1b[H", "00/47"},
    {"Home, keypad mode", "\x1bOH", "00/47"},
    {"Home in tmux", "\x1b[1~", "00/47"},
    {"End", "\x1b[F", "00/4F"},
    {"End, keypad mode", "\x1bOF", "00/4F"},
    {"End in tmux", "\x1b[4~", "00/4F"},
    {"Ctrl-Home", "\x1b[1;5H", "00/77"},
    {"Ctrl-End", "\x1b[1;5F", "00/75"},
    {"PgUp", "\x1b[5~", "00/49"},
    {"PgDn", "\x1b[6~", "00/51"},
    {"Ctrl-PgUp", "\x1b[5;5~", "00/84"},
    {"Ctrl-PgDn", "\x1b[6;5~", "00/76"},
    {"Insert", "\x1b[2~", "00/52"},
    {"Delete", "\x1b[3~", "00/53"},
    {"Ctrl-Ins", "\x1b[2;5~", "00/92"},
    {"Ctrl-Del", "\x1b[3;5~", "00/93"},
    {"Shift-Ins", "\x1b[2;2~", "00/52"},
    {"Shift-Del", "\x1b[3;2~", "00/53"},
    {"Esc alone, after the delay", "\x1b", "1B/01"},
    {"Alt-e",
     "\x1b"
     "e",
     "00/12"},
    {"Alt-x", "\x1bx", "00/2D"},
    {"Alt-Shift-E",
     "\x1b"
     "E",
     "00/12"},
    {"Alt-1",
     "\x1b"
     "1",
     "00/78"},
    {"Alt-Backspace", "\x1b\x7f", "00/0E"},
    {"Enter", "\r", "0D/1C"},
    {"Ctrl-Enter, modifyOtherKeys", "\x1b[27;5;13~", "0A/1C"},
    {"Ctrl-Enter, CSI u", "\x1b[13;5u", "0A/1C"},
    {"Tab", "\t", "09/0F"},
    {"Shift-Tab", "\x1b[Z", "00/0F"},
    {"Ctrl-Tab, modifyOtherKeys", "\x1b[27;5;9~", "00/94"},
    {"Ctrl-Tab, CSI u", "\x1b[9;5u", "00/94"},
    {"Backspace", "\x7f", "08/0E"},
    {"Ctrl-H", "\x08", "08/23"},
    {"Ctrl-Backspace, CSI u", "\x1b[127;5u", "7F/0E"},
    {"Space", " ", "20/39"},
    {"Ctrl-6", "\x1e", "1E/07"},
    {"Ctrl-minus", "\x1f", "1F/0C"},
    {"Ctrl-backslash", "\x1c", "1C/2B"},
    {"Ctrl-]", "\x1d", "1D/1B"},
    {"Keypad 5 without Num Lock", "\x1b[E", "00/4C"},
    {"Keypad 5 without Num Lock, keypad mode", "\x1bOE", "00/4C"},
    {"Keypad /", "\x1bOo", "2F/35"},
    {"Keypad *", "\x1bOj", "2A/37"},
    {"Keypad -", "\x1bOm", "2D/4A"},
    {"Keypad +", "\x1bOk", "2B/4E"},
    {"Keypad Enter, keypad mode", "\x1bOM", "0D/1C"},
    {"Keypad Enter in tmux", "\n", "0A/24"},
    {"Linux console F1", "\x1b[[A", "00/3B"},
    {"Linux console F5", "\x1b[[E", "00/3F"},
    {"Linux console keypad 5", "\x1b[G", "00/4C"},
    {"printable keys keep their scan codes", "aA1!~", "61/1E 41/1E 31/02 21/02 7E/29"},
};

// Decode makes a new decoder for each row, so no row can depend on what an earlier one left
// waiting.
TEST(TerminalKeyDecoder, KeyTable) {
  for (const Case& c : kKeyTable) EXPECT_EQ(Decode(c.bytes), c.expected) << c.key;
  // The length is given because a string made from the bare literal would be empty, and the
  // decoder would get no byte at all.
  EXPECT_EQ(Decode(std::string("\0", 1)), "00/03") << "Ctrl-Space (a NUL byte)";
}

TEST(TerminalKeyDecoder, CtrlLetters) {
  // Two hex digits for each letter from A to Z, the three literals following the keyboard's three
  // letter rows only in part, since the order is alphabetical. C is letter 2, so its digits start
  // at offset 4: 2E, and byte 03h must give 03/2E.
  const char* scans =
      "1E302E2012212223"
      "0F242526"
      "1C31181910131F14162F112D152C";
  for (int letter = 0; letter < 26; ++letter) {
    int byte = letter + 1;
    std::string scan(scans + letter * 2, 2);
    std::string expected = byte == 0x09   ? "09/0F"  // Ctrl-I is Tab
                           : byte == 0x0D ? "0D/1C"  // Ctrl-M is Enter
                                          : "";
    if (expected.empty()) {
      char text[8];
      std::snprintf(text, sizeof text, "%02X/", byte);
      expected = text + scan;
    }
    EXPECT_EQ(Decode(std::string(1, static_cast<char>(byte))), expected)
        << "Ctrl-" << static_cast<char>('A' + letter);
  }
}

// One step of a timed case. The times are in milliseconds and rise from step to step. The struct
// holds only a pointer to the bytes, so whatever string they come from must live until DecodeReads
// has run.
struct Read {
  long long at_ms;
  const char* bytes;  // nullptr: only time passes
};

// Runs all the steps through one decoder, so an unfinished sequence, character or paste carries
// over from one read to the next. Unlike Decode it adds no wait at the end: what still waits after
// the last step is missing from the result, and a case that wants it decided must end with a step
// without bytes.
std::string DecodeReads(const std::vector<Read>& reads) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  for (const Read& read : reads) {
    if (read.bytes == nullptr) {
      decoder.Expire(read.at_ms, events);
    } else {
      decoder.Feed(read.bytes, read.at_ms, events);
    }
  }
  return Describe(events);
}

// How long a lone ESC, a begun sequence and a split character may wait for their next byte, and
// what becomes of them when it does not come.
TEST(TerminalKeyDecoder, SplitReadsAndTheEscDelay) {
  struct TimedCase {
    const char* what;
    std::vector<Read> reads;
    const char* expected;
  };
  // The times sit on both sides of the limits. A lone ESC still waits at 20 ms and is the Esc key
  // at 30. ESC [ and ESC O also end at 30 ms, as Alt keys, but once a parameter has come the
  // sequence may take longer: its rest is accepted after 50 ms, and at 200 ms it is dropped. The
  // late x at 60 ms shows that Feed itself settles an overdue ESC before it looks at the new
  // bytes.
  const TimedCase cases[] = {
      {"ESC, then x within the delay: Alt-x", {{0, "\x1b"}, {10, "x"}}, "00/2D"},
      {"ESC waits out the delay: Esc, then x",
       {{0, "\x1b"}, {30, nullptr}, {40, "x"}},
       "1B/01 78/2D"},
      {"ESC and a late x without a wake-up in between", {{0, "\x1b"}, {60, "x"}}, "1B/01 78/2D"},
      {"nothing before the delay is over", {{0, "\x1b"}, {20, nullptr}}, ""},
      {"a sequence split over two reads", {{0, "\x1b[1"}, {50, ";5A"}}, "00/8D"},
      {"ESC [ alone is Alt-[", {{0, "\x1b["}, {30, nullptr}}, "00/1A"},
      {"ESC O alone is Alt-O", {{0, "\x1bO"}, {30, nullptr}}, "00/18"},
      {"an unfinished sequence is dropped, not typed", {{0, "\x1b[1;5"}, {200, nullptr}}, ""},
      {"a UTF-8 character split over two reads", {{0, "\xc3"}, {5, "\xa9"}}, "82/00"},
      {"an unfinished UTF-8 character is dropped",
       {{0, "\xc3"}, {200, nullptr}, {210, "a"}},
       "61/1E"},
      {"Esc Esc", {{0, "\x1b\x1b"}, {30, nullptr}}, "1B/01 1B/01"},
  };
  for (const TimedCase& c : cases) EXPECT_EQ(DecodeReads(c.reads), c.expected) << c.what;
}

// The number of milliseconds a caller may sleep before it has to call Expire: -1 when nothing
// waits, and 0, not a negative number, once the time is past.
TEST(TerminalKeyDecoder, DeadlineFollowsWhatWaits) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  EXPECT_EQ(decoder.MsUntilDeadline(0), -1);
  decoder.Feed("\x1b", 100, events);
  EXPECT_EQ(decoder.MsUntilDeadline(100), KeyDecoder::kEscapeDelayMs);
  EXPECT_EQ(decoder.MsUntilDeadline(120), KeyDecoder::kEscapeDelayMs - 20);
  // Asking does not settle anything: although 500 is long past the delay, the ESC fed at 100 still
  // waits, and the next read, stamped 110, joins it.
  EXPECT_EQ(decoder.MsUntilDeadline(500), 0);
  decoder.Feed("[1", 110, events);
  // With the parameter the longer limit applies, and it counts from the read that brought the
  // latest bytes, not from the ESC at 100.
  EXPECT_EQ(decoder.MsUntilDeadline(110), KeyDecoder::kSequenceTimeoutMs);
  decoder.Feed("~", 120, events);
  EXPECT_EQ(decoder.MsUntilDeadline(120), -1);
  // Three reads make one Home key, with no Esc in front of it.
  EXPECT_EQ(Describe(events), "00/47");
}

TEST(TerminalKeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // Most of these end in an ordinary key, which shows where the swallowing stops: one byte too
  // many and the key is lost, one too few and a piece of the sequence is typed. A control byte
  // inside a sequence does both things, it ends the sequence and is decoded as its own key, so 01h
  // gives 01/1E.
  const Case cases[] = {
      {"unknown ~ key", "\x1b[99~x", "78/2D"},
      {"device attributes reply", "\x1b[?1;2ca", "61/1E"},
      {"focus in and out", "\x1b[I\x1b[O", ""},
      {"intermediate bytes", "\x1b[12;3$xb", "62/30"},
      {"unknown SS3 final", "\x1bO5z", ""},
      {"unknown Linux console key", "\x1b[[Zq", "71/10"},
      {"a control byte breaks a sequence off", "\x1b[12\x01", "01/1E"},
      {"a key right behind an unknown one", "\x1b[200;9z\x1b[A", "00/48"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.key;
}

// Strings from the terminal (titles, clipboard and status replies) and CSI sequences of
// any length: none of their bytes is a key, however long they are or however they come.
TEST(TerminalKeyDecoder, TerminalStringsAndLongSequencesAreSwallowed) {
  // If part of this text leaked out, it would show as a row of 78/2D tokens.
  const std::string long_text(5000, 'x');
  // A number of 300 digits is also beyond the built-in integer types, so reading the parameter
  // must not depend on its value fitting.
  const std::string long_csi = "\x1b[" + std::string(300, '1') + ";2m";
  // The bytes are a std::string here because several are put together at run time. In the
  // literals, \a is the BEL that ends an OSC, and the letter behind it is the key that must come
  // through. An ESC that starts another sequence ends the string too, and that sequence counts: Up
  // is still Up.
  const struct {
    const char* what;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"OSC title to BEL", "\x1b]0;title\aa", "61/1E"},
      {"OSC clipboard to ST", "\x1b]52;c;aGVsbG8=\x1b\\b", "62/30"},
      {"DCS status reply", "\x1bP1$r0m\x1b\\c", "63/2E"},
      {"SOS, PM and APC", "\x1bXs\x1b\\\x1b^p\x1b\\\x1b_a\x1b\\d", "64/20"},
      {"BEL does not end a DCS", "\x1bPq\ar\x1b\\a", "61/1E"},
      {"a string cut off by a key", "\x1b]0;title\x1b[A", "00/48"},
      {"an OSC past the length kept", "\x1b]52;c;" + long_text + "\aa", "61/1E"},
      {"a DCS past the length kept", "\x1bP" + long_text + "\x1b\\a", "61/1E"},
      {"a CSI past the length kept", long_csi + "a", "61/1E"},
      {"a long CSI key is still the key", "\x1b[" + std::string(80, '0') + "1;5A", "00/8D"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.what;

  // These strings have names because a Read keeps only the pointer from c_str(); built inside the
  // table, they would be gone before the loop reads them.
  const std::string half(600, 'x');
  const std::string osc_start = "\x1b]52;c;" + half, dcs_start = "\x1bP" + half;
  // ESC [ and 98 digits, cut off in the middle of the parameter. The next read brings the rest,
  // and only the a behind its final m is a key.
  const std::string csi_start = long_csi.substr(0, 100);
  const std::string ss3_start = "\x1bO" + std::string(100, '1');
  const struct {
    const char* what;
    std::vector<Read> reads;
    const char* expected;
  } timed[] = {
      {"a string over two reads", {{0, "\x1b]0;ti"}, {5, "tle\x07x"}}, "78/2D"},
      {"a long string whose ST comes in pieces",
       {{0, osc_start.c_str()}, {5, half.c_str()}, {10, "\x1b"}, {15, "\\y"}},
       "79/15"},
      {"a long string that stops coming ends there",
       {{0, dcs_start.c_str()}, {200, nullptr}, {210, "a"}},
       "61/1E"},
      {"a long CSI in pieces", {{0, csi_start.c_str()}, {5, "1;2ma"}}, "61/1E"},
      {"a long SS3 in pieces", {{0, ss3_start.c_str()}, {5, "1Pa"}}, "61/1E"},
      {"ESC P alone is Alt-P", {{0, "\x1bP"}, {30, nullptr}}, "00/19"},
      {"ESC ] alone is Alt-]", {{0, "\x1b]"}, {30, nullptr}}, "00/1B"},
  };
  for (const auto& c : timed) EXPECT_EQ(DecodeReads(c.reads), c.expected) << c.what;
}

// A character the code page lacks is the placeholder byte carrying the character, so
// nothing typed is lost; so is a glyph of the lower half, which as its byte would be a
// control key.
TEST(TerminalKeyDecoder, Utf8BecomesCp437) {
  // A character found in the code page gives its byte with scan code 0. Malformed input gives no
  // placeholder: C0h AFh would decode to a slash and EDh A0h 80h to U+D800, and both are dropped.
  // A lead byte without its continuation is dropped alone, so the parenthesis behind it is still
  // typed.
  const Case cases[] = {
      {"e acute", "\xc3\xa9", "82/00"},
      {"sharp s", "\xc3\x9f", "E1/00"},
      {"light shade", "\xe2\x96\x91", "B0/00"},
      {"no-break space", "\xc2\xa0", "FF/00"},
      {"a typed glyph of a control byte is no control key", "\xe2\x98\xba", "FE/00+U263A"},
      {"house glyph of 7Fh is no Del", "\xe2\x8c\x82", "FE/00+U2302"},
      {"not in the code page", "\xe2\x82\xac", "FE/00+U20AC"},
      {"a four-byte character", "\xf0\x9f\x98\x80", "FE/00+U1F600"},
      {"a combining accent alone", "\xcc\x81", "FE/00+U0301"},
      {"the square itself is the plain byte", "\xe2\x96\xa0", "FE/00"},
      {"invalid lead byte",
       "\xff"
       "a",
       "61/1E"},
      {"overlong form", "\xc0\xaf", ""},
      {"encoded surrogate", "\xed\xa0\x80", ""},
      {"lead byte without its continuation", "\xc3(", "28/0A"},
      {"8-bit meta Alt-e is the letter a-ring", "\xc3\xa5", "86/00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.key;
}

TEST(TerminalKeyDecoder, BracketedPaste) {
  // In a paste, CR, LF and the pair CR LF each become one Enter, 0D/1C, whereas a typed LF is
  // 0A/24. CR CR stays two lines, so only an LF right behind a CR is left out.
  const Case cases[] = {
      {"text, line ends and tabs", "\x1b[200~ab\r\nc\td\ne\x1b[201~",
       "PasteBegin 61/1E 62/30 0D/1C 63/2E 09/0F 64/20 0D/1C 65/12 PasteEnd"},
      {"control bytes and escape sequences in a paste are dropped",
       "\x1b[200~a\x01\x1b[31m\x1b[Ab\x7f\x1b[201~", "PasteBegin 61/1E 62/30 PasteEnd"},
      {"CR CR is two lines", "\x1b[200~\r\r\x1b[201~", "PasteBegin 0D/1C 0D/1C PasteEnd"},
      {"UTF-8 in a paste", "\x1b[200~\xc3\xa9\x1b[201~", "PasteBegin 82/00 PasteEnd"},
      {"characters the code page lacks in a paste are kept",
       "\x1b[200~\xe2\x80\x9cq\xe2\x80\x9d \xf0\x9f\x8e\x89\x1b[201~",
       "PasteBegin FE/00+U201C 71/10 FE/00+U201D 20/39 FE/00+U1F389 PasteEnd"},
      {"keys after the paste are keys again", "\x1b[200~a\x1b[201~\x01",
       "PasteBegin 61/1E PasteEnd 01/1E"},
      {"an end without a beginning is nothing", "\x1b[201~a", "61/1E"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.key;
  // The end mark is split after its 20, so it has to be recognised across reads; otherwise the
  // paste would stay open and the x would count as pasted text.
  EXPECT_EQ(DecodeReads({{0, "\x1b[200~ab"}, {1, "c\x1b[20"}, {2, "1~x"}}),
            "PasteBegin 61/1E 62/30 63/2E PasteEnd 78/2D");
  // The wake-up at 40 ms settles the ESC without an Esc key, and the a that follows is plain text,
  // not Alt-a.
  EXPECT_EQ(DecodeReads({{0, "\x1b[200~\x1b"}, {40, nullptr}, {50, "a\x1b[201~"}}),
            "PasteBegin 61/1E PasteEnd")
      << "a lone Esc in a paste is dropped";
}

// A paste whose end mark never comes ends after a second without a byte: the keys
// after it are keys again.
TEST(TerminalKeyDecoder, PasteWithoutItsEndMarkEndsAfterASecond) {
  // The limit is met exactly: a wake-up at 1000 ms ends the paste and one at 999 does not. The
  // wait counts from the latest bytes, so the b at 900 moves the end to 1900 and the c at 1850 is
  // still pasted.
  const struct {
    const char* what;
    std::vector<Read> reads;
    const char* expected;
  } cases[] = {
      {"a wake-up after the second",
       {{0, "\x1b[200~ab"}, {1000, nullptr}, {1010, "\x1b[21~"}},
       "PasteBegin 61/1E 62/30 PasteEnd 00/44"},
      {"its characters the code page lacks are kept",
       {{0, "\x1b[200~\xe2\x82\xac\xe6\x97"}, {10, "\xa5"}, {1010, nullptr}},
       "PasteBegin FE/00+U20AC FE/00+U65E5 PasteEnd"},
      {"a key long after, without a wake-up",
       {{0, "\x1b[200~a"}, {1500, "\x1b[21~"}},
       "PasteBegin 61/1E PasteEnd 00/44"},
      {"not before the second", {{0, "\x1b[200~a"}, {999, nullptr}}, "PasteBegin 61/1E"},
      {"each byte starts the second anew",
       {{0, "\x1b[200~a"}, {900, "b"}, {1800, nullptr}, {1850, "c\x1b[201~"}},
       "PasteBegin 61/1E 62/30 63/2E PasteEnd"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeReads(c.reads), c.expected) << c.what;

  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b[200~a", 100, events);
  // The last byte came at 100, so at 400 the paste has used up 300 ms of its limit.
  EXPECT_EQ(decoder.MsUntilDeadline(400), KeyDecoder::kPasteTimeoutMs - 300)
      << "the wait for input wakes up for the paste's end";
}

TEST(TerminalKeyDecoder, MouseReports) {
  // Reports count cells from 1 and events from 0, so 5;3 is column 4, row 2. The X10 form sends
  // each number as a byte with 32 added: a space is button 0, % (37) is column 5 and # (35) is row
  // 3. Adding 16 for Ctrl leaves the button as it is. Column 81 and row 26 lie outside the 80 x 25
  // screen and give no event.
  const Case cases[] = {
      {"SGR left press", "\x1b[<0;5;3M", "MouseL@4,2"},
      {"SGR right press at the last cell", "\x1b[<2;80;25M", "MouseR@79,24"},
      {"SGR press with Ctrl held", "\x1b[<16;1;1M", "MouseL@0,0"},
      {"SGR release", "\x1b[<0;5;3m", ""},
      {"SGR motion", "\x1b[<32;5;3M", ""},
      {"SGR wheel", "\x1b[<64;5;3M", ""},
      {"SGR middle button", "\x1b[<1;5;3M", ""},
      {"SGR beyond the screen", "\x1b[<0;81;3M\x1b[<0;5;26M", ""},
      {"X10 left press", "\x1b[M %#", "MouseL@4,2"},
      {"X10 right press", "\x1b[M\"!!", "MouseR@0,0"},
      {"X10 release", "\x1b[M#%#", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.key;
}

TEST(TerminalKeyDecoder, SequencesOfTheTerminalDescription) {
  KeyDecoder decoder;
  InputEvent ctrl_f1;
  // The kind is left at its default, and the expected text relies on that default being a key.
  ctrl_f1.key = BiosKey{0, 0x5E};
  decoder.AddSequence("\x1b[11^", ctrl_f1);
  InputEvent home;
  home.key = BiosKey{0, 0x47};
  decoder.AddSequence("\x1b[7$", home);
  std::vector<InputEvent> events;
  // In the usual CSI form a $ is an intermediate byte and does not end a sequence; \x1b[7$ is
  // complete here because it was added as a whole. The third sequence was not added and gives
  // nothing.
  decoder.Feed("\x1b[11^\x1b[7$\x1b[12^", 0, events);
  EXPECT_EQ(Describe(events), "00/5E 00/47");
}

}  // namespace
}  // namespace platform::terminal
