// The key fuzzer: random key streams against the editor engine on the headless PC,
// seeded and reproducible, with the soundness checks of the fuzzing host after every
// edit call. Prints keys per second; on a fault prints the seed, the episode, the
// check and a minimal episode to keep as a regression case, and exits with 1.
//
//   key_fuzzer [--seed N] [--keys N] [--episode E] [--ignore check,check]
//              [--known check[:text],...] [--reload-every-call] [--keep-going]
//              [--no-minimise] [--progress] [--trace] [--undo] [--formats]
//
// --formats starts every episode from a UTF-8 notes file with characters the code page
// lacks, and checks after each save that the ones no key touched are still there.
// --ignore leaves checks out; --known counts the faults of open issues (a check, or a
// check whose detail holds the text) without failing the run. The host saves and
// reloads after every 8th call and the last, so Modified is checked across calls;
// --reload-every-call saves after each. --undo ends every episode with Undo until the
// bell (it must give the text the history started from) and Redo until the bell (the
// text before the Undos).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/key_generator.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

struct Settings {
  uint64_t seed = 1;
  long keys = 100000;
  long episode = -1;  // >= 0: run only this episode
  fuzz::CheckOptions checks;
  std::vector<std::string> known;
  bool keep_going = false;
  bool minimise = true;
  bool progress = false;
  bool formats = false;  // UTF-8 notes files with placeholders
};

[[noreturn]] void Usage() {
  std::fprintf(
      stderr,
      "usage: key_fuzzer [--seed N] [--keys N] [--episode E] [--ignore check,...]\n"
      "                  [--known check[:text],...]\n"
      "                  [--reload-every-call] [--keep-going] [--no-minimise] [--progress]\n"
      "                  [--trace] [--undo] [--formats]\n");
  std::exit(2);
}

Settings ParseArguments(int argc, char** argv) {
  Settings s;
  s.checks.reload_every_call = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    if (arg == "--seed") {
      s.seed = std::strtoull(value().c_str(), nullptr, 10);
    } else if (arg == "--keys") {
      s.keys = std::strtol(value().c_str(), nullptr, 10);
    } else if (arg == "--episode") {
      s.episode = std::strtol(value().c_str(), nullptr, 10);
    } else if (arg == "--ignore") {
      std::istringstream list(value());
      std::string check;
      while (std::getline(list, check, ',')) s.checks.ignore.push_back(check);
    } else if (arg == "--known") {
      std::istringstream list(value());
      std::string entry;
      while (std::getline(list, entry, ',')) s.known.push_back(entry);
    } else if (arg == "--reload-every-call") {
      s.checks.reload_every_call = true;
    } else if (arg == "--keep-going") {
      s.keep_going = true;
    } else if (arg == "--no-minimise") {
      s.minimise = false;
    } else if (arg == "--trace") {
      s.checks.trace = true;
    } else if (arg == "--undo") {
      s.checks.undo_round_trip = true;
    } else if (arg == "--progress") {
      s.progress = true;
    } else if (arg == "--formats") {
      s.formats = true;
    } else {
      Usage();
    }
  }
  return s;
}

// A scratch folder of our own as the current directory, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() : home_(std::filesystem::current_path()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv_fuzz_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(2);
    }
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(home_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path home_, path_;
};

bool Known(const Settings& s, const fuzz::Fault& fault) {
  for (const std::string& entry : s.known) {
    const size_t colon = entry.find(':');
    if (entry.substr(0, colon) != fault.check) continue;
    if (colon == std::string::npos ||
        fault.detail.find(entry.substr(colon + 1)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

void Report(const Settings& s, long episode, const fuzz::Fault& fault, fuzz::Episode& failing,
            long keys_before) {
  std::printf("FAULT %s%s: %s\n  seed %llu, episode %ld (after %ld keys of the run), call %d\n",
              Known(s, fault) ? "(known) " : "", fault.check.c_str(), fault.detail.c_str(),
              static_cast<unsigned long long>(s.seed), episode, keys_before, fault.call);
  std::printf("  replay: key_fuzzer --seed %llu --episode %ld%s%s\n",
              static_cast<unsigned long long>(s.seed), episode, s.formats ? " --formats" : "",
              s.checks.undo_round_trip ? " --undo" : "");
  if (fault.call >= 0 && static_cast<size_t>(fault.call) < failing.calls.size()) {
    failing.calls.resize(static_cast<size_t>(fault.call) + 1);
  }
  if (s.minimise) {
    const fuzz::Episode minimal = fuzz::Minimise(failing, s.checks, fault.check);
    fuzz::RunStats stats;
    fuzz::Episode again = minimal;
    const fuzz::Fault confirmed = fuzz::RunEpisode(again, s.checks, stats);
    std::printf("  minimal episode (%s: %s):\n%s\n", confirmed.check.c_str(),
                confirmed.detail.c_str(), fuzz::FormatEpisode(minimal).c_str());
  }
  std::fflush(stdout);
}

#if defined(__SANITIZE_ADDRESS__)
void OnSanitizerDeath() { std::fprintf(stderr, "\nFAULT sanitizer: %s\n", fuzz::CurrentPlace()); }
#endif

}  // namespace

int main(int argc, char** argv) {
  Settings s = ParseArguments(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
  ScratchFolder scratch;
  fuzz::RunStats stats;
  std::map<std::string, int> faults;
  long episodes = 0;
  long new_faults = 0;
  const auto start = std::chrono::steady_clock::now();
  long next_progress = 1000000;
  const long first = s.episode >= 0 ? s.episode : 0;
  for (long episode = first; s.episode >= 0 ? episode == first : stats.keys < s.keys; ++episode) {
    fuzz::Generator generator(s.seed, static_cast<uint64_t>(episode));
    fuzz::Episode ep = s.formats ? generator.StartFormats() : generator.Start();
    const std::string where =
        "seed " + std::to_string(s.seed) + " episode " + std::to_string(episode);
    fuzz::SetWatchdog(60, where);
    const long keys_before = stats.keys;
    const fuzz::Fault fault = fuzz::RunEpisode(
        ep, s.checks, stats, [&](const std::string& text) { return generator.Next(text); });
    ++episodes;
    if (!fault.empty()) {
      const bool known = Known(s, fault);
      const std::string name = known ? "known " + fault.check : fault.check;
      if (!known) ++new_faults;
      // With --keep-going each check is reported once; later faults of it are counted.
      if (faults[name]++ == 0) {
        Settings report = s;
        report.minimise = s.minimise && !known;
        Report(report, episode, fault, ep, keys_before);
      }
      if (!s.keep_going && !known) return 1;
    }
    if (s.progress && stats.keys >= next_progress) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("  %ld keys, %.0f keys/s\n", stats.keys, stats.keys / seconds);
      std::fflush(stdout);
      next_progress += 1000000;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%ld keys (%ld rescue keys) in %ld edit calls of %ld episodes, seed %llu: %.1f s, %.0f "
      "keys/s\n",
      stats.keys, stats.rescues, stats.calls, episodes, static_cast<unsigned long long>(s.seed),
      seconds, stats.keys / seconds);
  if (s.checks.undo_round_trip) {
    std::printf("  undo round trips: %ld back to the start, %ld not all the way (bound or room)\n",
                stats.undo_checked, stats.undo_partial);
  }
  if (stats.typed_followed > 0) {
    std::printf("  %ld typed characters the code page lacks followed into the saves\n",
                stats.typed_followed);
  }
  for (const auto& [check, count] : faults)
    std::printf("  %d episodes failed %s\n", count, check.c_str());
  return new_faults == 0 ? 0 : 1;
}
