// The PC's key codes, one set for every program and layer: the characters of the keys
// that type control codes, and the scan codes the BIOS gives for the extended keys (the
// character is then 00h). The toolkit's ReadKey gives an extended key as 128 + its scan
// code: Extended(kScanUp).
#pragma once

#include <cstdint>

namespace keys {

// Characters.
constexpr uint8_t kBackspace = 0x08;      // also ^H
constexpr uint8_t kTab = 0x09;            // also ^I
constexpr uint8_t kEnter = 0x0D;          // also ^M
constexpr uint8_t kEsc = 0x1B;            // also ^[
constexpr uint8_t kCtrlBackspace = 0x7F;  // DEL
constexpr uint8_t kCtrlBreak = 0x03;      // ^C: the engine's key read gives it for Ctrl-Break

// The control code of a letter: Ctrl('S') is 13h.
constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(letter & 0x1F); }

// Scan codes of the keys that type the characters above (with the character).
constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kScanTab = 0x0F;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39;

// Scan codes of the extended keys (with the character 00h).
constexpr uint8_t kScanAltE = 0x12;
constexpr uint8_t kScanAltX = 0x2D;
constexpr uint8_t kScanF1 = 0x3B;  // F1 to F10 follow in order
constexpr uint8_t kScanF2 = 0x3C;
constexpr uint8_t kScanF3 = 0x3D;
constexpr uint8_t kScanF4 = 0x3E;
constexpr uint8_t kScanF5 = 0x3F;
constexpr uint8_t kScanF6 = 0x40;
constexpr uint8_t kScanF7 = 0x41;
constexpr uint8_t kScanF8 = 0x42;
constexpr uint8_t kScanF9 = 0x43;
constexpr uint8_t kScanF10 = 0x44;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPgDn = 0x51;
constexpr uint8_t kScanIns = 0x52;
constexpr uint8_t kScanDel = 0x53;
constexpr uint8_t kScanShiftF1 = 0x54;  // Shift-F1 to Shift-F10 follow in order
constexpr uint8_t kScanCtrlF1 = 0x5E;   // Ctrl-F1 to Ctrl-F10 follow in order
constexpr uint8_t kScanAltF1 = 0x68;    // Alt-F1 to Alt-F10 follow in order
constexpr uint8_t kScanCtrlLeft = 0x73;
constexpr uint8_t kScanCtrlRight = 0x74;
constexpr uint8_t kScanCtrlEnd = 0x75;
constexpr uint8_t kScanCtrlPgDn = 0x76;
constexpr uint8_t kScanCtrlHome = 0x77;
constexpr uint8_t kScanAlt1 = 0x78;  // Alt-1 to Alt-9, then Alt-0, follow in order
constexpr uint8_t kScanCtrlPgUp = 0x84;
constexpr uint8_t kScanF11 = 0x85;
constexpr uint8_t kScanF12 = 0x86;
constexpr uint8_t kScanCtrlUp = 0x8D;
constexpr uint8_t kScanCtrlDown = 0x91;

// The toolkit's ReadKey code of an extended key.
constexpr int Extended(uint8_t scan) { return 0x80 + scan; }

}  // namespace keys
