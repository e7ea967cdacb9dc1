// Attribute bytes to terminal pens, for colour and monochrome adapters.
#include "platform/terminal/cell_style.h"

#include <vector>

namespace platform::terminal {

namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kIntenseBit = 0x08;
constexpr uint8_t kPlainAttribute = 0x07;

// The monochrome adapter: only a few attribute forms mean something of their own.
CellStyle MonochromeStyle(uint8_t attribute) {
  CellStyle style;
  int foreground = attribute & 0x07;
  int background = (attribute >> 4) & 0x07;
  style.pen.blink = (attribute & kBlinkBit) != 0;
  style.pen.bold = (attribute & kIntenseBit) != 0;
  // Only the colours are compared, so F0h is reverse with blink and 78h reverse with bold.
  if (foreground == 0 && background == 7) {
    style.pen.reverse = true;
  } else if (foreground == 0 && background == 0) {
    // Starting over drops blink and bold, so 08h, 80h and 88h are as hidden as 00h.
    style = CellStyle{};
    style.invisible = true;
  } else if (foreground == 1 && background == 0) {
    style.pen.underline = true;
  }
  return style;
}

CellStyle ColourStyle(uint8_t attribute, int colours) {
  CellStyle style;
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  style.pen.blink = (attribute & kBlinkBit) != 0;
  // The blink bit is left out of the comparison, so 87h keeps the default colours and blinks.
  if ((attribute & ~kBlinkBit) == kPlainAttribute) return style;
  if (colours >= 16) {
    // 1Eh gives ANSI foreground 11 on background 4.
    style.pen.foreground = static_cast<int8_t>(CgaToAnsi(foreground));
    style.pen.background = static_cast<int8_t>(CgaToAnsi(background));
  } else if (colours >= 8) {
    // 1Eh gives foreground 3 on background 4 here, and bold stands in for the intensity that eight
    // colours cannot show.
    style.pen.foreground = static_cast<int8_t>(CgaToAnsi(foreground & 7));
    style.pen.background = static_cast<int8_t>(CgaToAnsi(background));
    style.pen.bold = (foreground & kIntenseBit) != 0;
  } else {
    // No colours at all: keep what can be told apart, light on dark or dark on light.
    style.pen.bold = (foreground & kIntenseBit) != 0;
    // 70h has background 7 above foreground 0 and is reversed; 17h is not.
    style.pen.reverse = background > (foreground & 7);
  }
  return style;
}

// Colour -1 gives 39 or 49, foreground 4 gives 34 and foreground 12 gives 94.
void AddColour(std::vector<int>& params, int colour, bool background) {
  if (colour < 0) {
    params.push_back(background ? 49 : 39);
  } else if (colour < 8) {
    params.push_back((background ? 40 : 30) + colour);
  } else {
    params.push_back((background ? 100 : 90) + colour - 8);
  }
}

// The SGR parameters that set `to` on top of `base`; reset: start from the default pen.
std::string SgrFrom(const Pen& base, const Pen& to, bool reset) {
  // Renditions are only added here, never turned off. When the pen must lose one, the caller has
  // to pass reset with a default base.
  std::vector<int> params;
  if (to.bold && !base.bold) params.push_back(1);
  if (to.underline && !base.underline) params.push_back(4);
  if (to.blink && !base.blink) params.push_back(5);
  if (to.reverse && !base.reverse) params.push_back(7);
  if (to.foreground != base.foreground) AddColour(params, to.foreground, false);
  if (to.background != base.background) AddColour(params, to.background, true);
  // The 0 goes first because it would undo anything set before it. With no parameters it is left
  // out: ESC [ m resets by itself.
  if (reset && !params.empty()) params.insert(params.begin(), 0);
  std::string out = "\x1b[";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ';';
    out += std::to_string(params[i]);
  }
  out += 'm';
  return out;
}

}  // namespace

CellStyle StyleFor(uint8_t attribute, uint8_t mode, int colours) {
  return mode == 7 ? MonochromeStyle(attribute) : ColourStyle(attribute, colours);
}

std::string SgrChange(const Pen& from, const Pen& to, bool known) {
  if (known && from == to) return "";
  std::string reset = SgrFrom(Pen{}, to, true);
  // Losing a single rendition takes the full reset, after which the pen is built up again from the
  // default.
  bool must_reset = !known || (from.bold && !to.bold) || (from.underline && !to.underline) ||
                    (from.blink && !to.blink) || (from.reverse && !to.reverse);
  if (must_reset) return reset;
  std::string change = SgrFrom(from, to, false);
  // From foreground 1 to the default pen, ESC [ 39 m loses to the shorter ESC [ m. A tie goes to
  // the change.
  return change.size() <= reset.size() ? change : reset;
}

}  // namespace platform::terminal
