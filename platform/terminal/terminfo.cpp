// Reads capabilities through ncursesw's terminfo layer. The rest of the backend never
// sees <term.h>.
#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace platform::terminal {

namespace {

// Wraps the process-wide terminfo state that setupterm fills in. LoadTerminfo has to succeed
// first. Until then the queries give their "absent" values, because they test this flag before
// touching the library.
bool loaded = false;

// Padding ("$<5>") is for real serial terminals; a pseudo-terminal does not need it.
std::string StripPadding(const char* value) {
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = p + 2;
      while (*close != '\0' && *close != '>') ++close;
      if (*close == '>') {
        // The loop's ++p then steps over the '>', so "ab$<5>c" gives "abc". A "$<" with no '>'
        // after it is copied as ordinary text.
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

}  // namespace

bool LoadTerminfo(int fd) {
  if (loaded) return true;
  int error = 0;
  const char* term = std::getenv("TERM");
  // With an error pointer, setupterm returns a failure instead of printing a message and ending
  // the process, so the "ansi" fallback gets its turn.
  if (term != nullptr && *term != '\0' && setupterm(term, fd, &error) == OK) {
    loaded = true;
  } else if (setupterm("ansi", fd, &error) == OK) {
    loaded = true;
  }
  return loaded;
}

std::string TerminfoString(const char* name) {
  if (!loaded) return "";
  char* value = tigetstr(name);
  // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a string
  // capability; neither may be read as text.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return StripPadding(value);
}

int TerminfoNumber(const char* name) {
  if (!loaded) return -1;
  int value = tigetnum(name);
  return value < 0 ? -1 : value;
}

bool TerminfoFlag(const char* name) { return loaded && tigetflag(name) > 0; }

std::string TerminfoParam(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return "";
  char* result = tiparm(cap.c_str(), p1, p2);
  return result == nullptr ? "" : StripPadding(result);
}

}  // namespace platform::terminal
