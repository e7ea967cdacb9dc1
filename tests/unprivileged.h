// A test part that needs an ordinary user (permissions mean nothing to root): the test
// program runs again as the user nobody through setpriv, with only the current test
// selected and a shared directory named in its environment; the test sees that
// directory in UnprivilegedDir and runs its unprivileged part there. Run by an ordinary
// user already, the part runs as that user.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace test_support {

constexpr char kUnprivilegedDirVariable[] = "QV_TEST_UNPRIVILEGED_DIR";
constexpr uid_t kNobody = 65534;

// The shared directory inside the unprivileged run; nullptr in the test's own run.
inline const char* UnprivilegedDir() { return std::getenv(kUnprivilegedDirVariable); }

// Runs the current test's unprivileged part on dir; true when it passed.
inline bool RunUnprivilegedPart(const std::string& dir) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
  const std::string as_nobody =
      ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  const std::string command = std::string(kUnprivilegedDirVariable) + "='" + dir + "' " +
                              as_nobody + "'" + self + "' --gtest_filter='" +
                              test->test_suite_name() + "." + test->name() + "'";
  return std::system(command.c_str()) == 0;
}

// Gives the directory (and what is in it) to nobody, so the unprivileged part may use it.
inline void GiveToNobody(const std::string& path) {
  if (::geteuid() == 0) (void)::chown(path.c_str(), kNobody, kNobody);
}

}  // namespace test_support
