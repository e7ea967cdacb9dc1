// Reading a terminal capture into the first video page. The capture's colour state runs
// on from one line to the next, as the capture writes only the changes.
#include "platform/terminal/screen_capture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/own_characters.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/control_bytes.h"

namespace platform {

namespace {

constexpr int kRows = ScreenImage::kRows;
constexpr int kColumns = ScreenImage::kColumns;
constexpr size_t kMaxCaptureBytes = 1 << 20;  // a 25-row capture is a few kilobytes
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kPlain = 0x07;
constexpr uint8_t kBright = 0x08;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kNoGlyph = '?';
constexpr int kDefaultForeground = 7, kDefaultBackground = 0;

struct Rgb {
  int r, g, b;
};

// The PC's 16 colours, in its own order (blue, green, red bits, then intensity).
constexpr std::array<Rgb, 16> kPcColours = {{{0, 0, 0},
                                             {0, 0, 170},
                                             {0, 170, 0},
                                             {0, 170, 170},
                                             {170, 0, 0},
                                             {170, 0, 170},
                                             {170, 85, 0},
                                             {170, 170, 170},
                                             {85, 85, 85},
                                             {85, 85, 255},
                                             {85, 255, 85},
                                             {85, 255, 255},
                                             {255, 85, 85},
                                             {255, 85, 255},
                                             {255, 255, 85},
                                             {255, 255, 255}}};

// A colour of the capture as the PC can show it: among all 16 (a foreground) and among
// the 8 dark ones (a background). -1 is the terminal's default colour.
struct Colour {
  int8_t any = -1;
  int8_t dark = -1;
};

int Nearest(Rgb colour, int candidates) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < candidates; ++i) {
    const Rgb& pc = kPcColours[static_cast<size_t>(i)];
    const long dr = colour.r - pc.r, dg = colour.g - pc.g, db = colour.b - pc.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// The terminal's 16 basic colours are the PC's own, numbered the other way round.
Colour FromBasic(int ansi) {
  const int pc = terminal::CgaToAnsi(ansi);
  return {static_cast<int8_t>(pc), static_cast<int8_t>(pc & 7)};
}

Colour FromRgb(Rgb colour) {
  return {static_cast<int8_t>(Nearest(colour, 16)), static_cast<int8_t>(Nearest(colour, 8))};
}

// The 256-colour palette: the basic 16, a 6 x 6 x 6 cube, then 24 greys.
Colour FromIndexed(int index) {
  if (index < 16) return FromBasic(index);
  if (index < 232) {
    auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    const int cube = index - 16;
    return FromRgb({level(cube / 36), level(cube / 6 % 6), level(cube % 6)});
  }
  const int grey = 8 + 10 * (index - 232);
  return FromRgb({grey, grey, grey});
}

struct CapturePen {
  Colour foreground, background;
  bool bold = false, underline = false, blink = false, reverse = false;
};

uint8_t MonochromeAttribute(int foreground, int background, const CapturePen& pen) {
  if (background != 0) return 0x70;  // light background: reverse video
  if (pen.underline) return 0x01;
  return (foreground & kBright) != 0 ? 0x0F : kPlain;
}

uint8_t AttributeFor(const CapturePen& pen, bool monochrome) {
  int foreground = pen.foreground.any < 0 ? kDefaultForeground : pen.foreground.any;
  int background = pen.background.dark < 0 ? kDefaultBackground : pen.background.dark;
  if (pen.bold && foreground < 8) foreground |= kBright;
  if (pen.reverse) {
    foreground = pen.background.any < 0 ? kDefaultBackground : pen.background.any;
    background = pen.foreground.dark < 0 ? kDefaultForeground : pen.foreground.dark;
  }
  const uint8_t blink = pen.blink ? kBlinkBit : 0;
  if (monochrome) return MonochromeAttribute(foreground, background, pen) | blink;
  return static_cast<uint8_t>(blink | background << 4 | foreground);
}

bool InRanges(char32_t code_point, std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
  for (const auto& [first, last] : ranges) {
    if (code_point >= first && code_point <= last) return true;
  }
  return false;
}

// Marks that combine with the character before them take no cell.
bool ZeroWidth(char32_t code_point) {
  return InRanges(
      code_point,
      {{0x0300, 0x036F}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}});
}

// East Asian wide characters and emoji take two cells.
bool Wide(char32_t code_point) {
  return InRanges(code_point, {{0x1100, 0x115F},
                               {0x2E80, 0x303E},
                               {0x3041, 0x33FF},
                               {0x3400, 0x4DBF},
                               {0x4E00, 0x9FFF},
                               {0xA000, 0xA4CF},
                               {0xAC00, 0xD7A3},
                               {0xF900, 0xFAFF},
                               {0xFE30, 0xFE4F},
                               {0xFF00, 0xFF60},
                               {0xFFE0, 0xFFE6},
                               {0x1F300, 0x1F64F},
                               {0x1F900, 0x1F9FF},
                               {0x20000, 0x3FFFD}});
}

// Walks the capture, writing cells into the page.
class CaptureReader {
 public:
  CaptureReader(std::string_view text, bool monochrome) : text_(text), monochrome_(monochrome) {
    for (size_t i = 0; i < screen_.cells.size(); i += 2) {
      screen_.cells[i] = kBlank;
      screen_.cells[i + 1] = kPlain;
    }
  }

  std::optional<CapturedScreen> Read() {
    while (pos_ < text_.size()) {
      const uint8_t byte = static_cast<uint8_t>(text_[pos_]);
      if (byte == 0) return std::nullopt;
      if (byte == static_cast<uint8_t>(terminal::kEscByte)) {
        ++pos_;
        Escape();
      } else if (byte < 0x20 || byte == 0x7F) {
        ++pos_;
        Control(byte);
      } else {
        const std::optional<Utf8Char> character = DecodeUtf8(text_.substr(pos_));
        if (!character) return std::nullopt;
        pos_ += character->length;
        Character(character->code_point);
      }
    }
    return std::move(screen_);
  }

 private:
  void Control(uint8_t byte) {
    if (byte == '\n') {
      ++row_;
      column_ = 0;
    } else if (byte == '\r') {
      column_ = 0;
    } else if (byte == '\t') {
      column_ = (column_ / 8 + 1) * 8;
    }
  }

  void Character(char32_t code_point) {
    if (ZeroWidth(code_point)) return;
    const std::optional<uint8_t> byte = UnicodeToCp437(code_point);
    const bool wide = Wide(code_point);
    if (!byte && !wide && ShowsInOneCell(code_point) && InPage()) {
      screen_.characters.push_back(CapturedCharacter{column_, row_, code_point});
    }
    Put(byte.value_or(kNoGlyph));
    if (wide) Put(kBlank);
  }

  bool InPage() const { return row_ >= 0 && row_ < kRows && column_ >= 0 && column_ < kColumns; }

  void Put(uint8_t ch) {
    if (InPage()) {
      const size_t cell = static_cast<size_t>((row_ * kColumns + column_) * 2);
      screen_.cells[cell] = ch;
      screen_.cells[cell + 1] = AttributeFor(pen_, monochrome_);
    }
    ++column_;
  }

  // After ESC: a control sequence, an operating system command (skipped up to its end),
  // or a short escape (skipped). A sequence cut short ends where it breaks off, and the
  // byte that broke it is read as text again.
  void Escape() {
    if (pos_ >= text_.size()) return;
    const char kind = text_[pos_];
    if (kind == '[') {
      ++pos_;
      ControlSequence();
    } else if (kind == ']') {
      ++pos_;
      SkipCommandString();
    } else {
      while (pos_ < text_.size() && text_[pos_] >= 0x20 && text_[pos_] <= 0x2F) ++pos_;
      if (pos_ < text_.size() && text_[pos_] >= 0x30 && text_[pos_] <= 0x7E) ++pos_;
    }
  }

  void ControlSequence() {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= 0x30 && text_[pos_] <= 0x3F) ++pos_;
    const std::string_view parameters = text_.substr(start, pos_ - start);
    const size_t intermediates = pos_;
    while (pos_ < text_.size() && text_[pos_] >= 0x20 && text_[pos_] <= 0x2F) ++pos_;
    if (pos_ >= text_.size() || text_[pos_] < 0x40 || text_[pos_] > 0x7E) return;
    const char final = text_[pos_++];
    const bool plain = intermediates == pos_ - 1 &&
                       (parameters.empty() || (parameters[0] >= '0' && parameters[0] <= ';'));
    if (!plain) return;
    if (final == 'm') SelectGraphicRendition(parameters);
    if (final == 'H' || final == 'f') MoveTo(parameters);
  }

  // Up to BEL or ESC \; a command string broken off by a line end ends there.
  void SkipCommandString() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\a') {
        ++pos_;
        return;
      }
      if (c == terminal::kEscByte && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\\') {
        pos_ += 2;
        return;
      }
      if (c == '\n' || c == terminal::kEscByte) return;
      ++pos_;
    }
  }

  // Numbers separated by ';', each possibly with ':' sub-parameters; an empty one is 0.
  // A number too large to mean anything becomes -1.
  static std::vector<std::vector<int>> Split(std::string_view parameters) {
    std::vector<std::vector<int>> groups(1, std::vector<int>(1, 0));
    for (char c : parameters) {
      if (c == ';') {
        groups.push_back(std::vector<int>(1, 0));
      } else if (c == ':') {
        groups.back().push_back(0);
      } else if (c >= '0' && c <= '9') {
        int& value = groups.back().back();
        if (value >= 0) value = value > 99999 ? -1 : value * 10 + (c - '0');
      } else {
        groups.back().back() = -1;
      }
    }
    return groups;
  }

  void MoveTo(std::string_view parameters) {
    const auto groups = Split(parameters);
    const int row = groups[0][0];
    const int column = groups.size() > 1 ? groups[1][0] : 0;
    if (row < 0 || column < 0) return;
    row_ = row > 0 ? row - 1 : 0;
    column_ = column > 0 ? column - 1 : 0;
  }

  void SelectGraphicRendition(std::string_view parameters) {
    const auto groups = Split(parameters);
    for (size_t i = 0; i < groups.size(); ++i) {
      const std::vector<int>& group = groups[i];
      const int code = group[0];
      if (code == 38 || code == 48) {
        Colour& slot = code == 38 ? pen_.foreground : pen_.background;
        if (group.size() > 1) {
          ExtendedColour(std::vector<int>(group.begin() + 1, group.end()), true, slot);
        } else {
          std::vector<int> rest;
          for (size_t j = i + 1; j < groups.size(); ++j) rest.push_back(groups[j][0]);
          i += ExtendedColour(rest, false, slot);
        }
      } else {
        Rendition(code);
      }
    }
  }

  // The colour after 38 or 48: 5;n or 2;r;g;b (with ':' also 2:id:r:g:b). Returns how
  // many parameters it took; a colour out of range leaves the slot as it was.
  static size_t ExtendedColour(const std::vector<int>& rest, bool colons, Colour& slot) {
    if (rest.empty()) return 0;
    const auto valid = [](int value) { return value >= 0 && value <= 255; };
    if (rest[0] == 5) {
      if (rest.size() < 2) return rest.size();
      if (valid(rest[1])) slot = FromIndexed(rest[1]);
      return 2;
    }
    if (rest[0] != 2) return 1;
    const size_t first = colons && rest.size() >= 5 ? 2 : 1;  // skips the colour space id
    if (rest.size() < first + 3) return rest.size();
    const int r = rest[first], g = rest[first + 1], b = rest[first + 2];
    if (valid(r) && valid(g) && valid(b)) slot = FromRgb({r, g, b});
    return first + 3;
  }

  void Rendition(int code) {
    if (code == 0) {
      pen_ = CapturePen{};
    } else if (code == 1) {
      pen_.bold = true;
    } else if (code == 4) {
      pen_.underline = true;
    } else if (code == 5 || code == 6) {
      pen_.blink = true;
    } else if (code == 7) {
      pen_.reverse = true;
    } else if (code == 22) {
      pen_.bold = false;
    } else if (code == 24) {
      pen_.underline = false;
    } else if (code == 25) {
      pen_.blink = false;
    } else if (code == 27) {
      pen_.reverse = false;
    } else if (code >= 30 && code <= 37) {
      pen_.foreground = FromBasic(code - 30);
    } else if (code == 39) {
      pen_.foreground = Colour{};
    } else if (code >= 40 && code <= 47) {
      pen_.background = FromBasic(code - 40);
    } else if (code == 49) {
      pen_.background = Colour{};
    } else if (code >= 90 && code <= 97) {
      pen_.foreground = FromBasic(code - 90 + 8);
    } else if (code >= 100 && code <= 107) {
      pen_.background = FromBasic(code - 100 + 8);
    }
  }

  std::string_view text_;
  bool monochrome_;
  size_t pos_ = 0;
  int row_ = 0, column_ = 0;
  CapturePen pen_;
  CapturedScreen screen_;
};

// The whole file, or nothing when it cannot be read, is no regular file (a pipe would
// block the start) or is too large to be a capture.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> contents;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<size_t>(info.st_size) <= kMaxCaptureBytes) {
    std::string text;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxCaptureBytes) {
      text.append(buffer, static_cast<size_t>(got));
    }
    if (got == 0 && text.size() <= kMaxCaptureBytes) contents = std::move(text);
  }
  ::close(fd);
  return contents;
}

}  // namespace

std::optional<CapturedScreen> ReadScreenCapture(std::string_view text, bool monochrome) {
  return CaptureReader(text, monochrome).Read();
}

bool LoadScreenCaptureFile(Pc& pc, const std::string& path) {
  const std::optional<std::string> text = ReadSmallFile(path);
  if (!text) return false;
  const std::optional<CapturedScreen> screen = ReadScreenCapture(*text, pc.Image().mode == 7);
  if (!screen) return false;
  std::copy(screen->cells.begin(), screen->cells.end(), pc.VideoMemory());
  for (const CapturedCharacter& own : screen->characters) {
    pc.SetOwnCharacter(own.column, own.row, own.character, pc.AttrAt(own.column, own.row));
  }
  return true;
}

void LoadScreenCapture(Pc& pc) {
  const char* path = std::getenv("QV_SCREEN");
  if (path == nullptr || *path == '\0') return;
  LoadScreenCaptureFile(pc, path);
  // A host that made the file for this start alone (the tmux plugin) has it removed at
  // once: the pane's text may be private, and the file is of no use afterwards.
  const char* remove = std::getenv("QV_SCREEN_REMOVE");
  if (remove != nullptr && *remove != '\0') ::unlink(path);
}

}  // namespace platform
