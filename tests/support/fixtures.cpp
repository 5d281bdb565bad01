/*
 * Checks error messages and map clicks for the tests and sets up what they run in: a folder, a
 * small mounted disk, a child process. TempFolderTest makes its folder before a test and deletes
 * it afterwards, while SmallDisk ties a mount to an object's life. RunInChild carries the body's
 * text from the child to the parent through a pipe. BecomeUnprivileged belongs inside such a body,
 * since a process that has given up root here can't take it back.
 */
#include "support/fixtures.h"

#ifdef _WIN32
#include <process.h>
#else
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vanemark {

namespace fs = std::filesystem;

void ExpectFileMessage(const std::string& message, const std::string& start, const fs::path& path,
                       const std::string& linuxReason) {
  const std::string prefix = start + " \"" + path.string() + "\": ";
#ifdef _WIN32
  (void)linuxReason;
  EXPECT_EQ(message.substr(0, prefix.size()), prefix);
  EXPECT_GT(message.size(), prefix.size());
#else
  EXPECT_EQ(message, prefix + linuxReason);
#endif
}

// EXPECT_EQ goes on after a mismatch, so one run shows each field that differs; values must match
// exactly, without tolerance.
void ExpectClick(const tMapClickSnapshot& got, uint64_t count, const tMapClick& want) {
  EXPECT_EQ(got.Count, count);
  EXPECT_EQ(got.Click.Lat, want.Lat);
  EXPECT_EQ(got.Click.Lon, want.Lon);
  EXPECT_EQ(got.Click.Extra1, want.Extra1);
  EXPECT_EQ(got.Click.Extra2, want.Extra2);
  EXPECT_EQ(got.Click.Extra3, want.Extra3);
  EXPECT_EQ(got.Click.ExtraTail, want.ExtraTail);
}

void TempFolderTest::SetUp() {
#ifdef _WIN32
  const int pid = _getpid();
#else
  const int pid = ::getpid();
#endif
  dir_ = fs::temp_directory_path() / ("vanemark-" + std::to_string(pid) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A killed run may have left a folder of the same name, so it is emptied first.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void TempFolderTest::TearDown() {
  // With an error code, a folder that can't be deleted doesn't make the clean-up throw.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

SmallDisk::SmallDisk(const fs::path& folder, size_t bytes) : folder_(folder) {
#ifndef _WIN32
  const std::string options = "size=" + std::to_string(bytes);
  mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
#else
  (void)bytes;
#endif
}

SmallDisk::~SmallDisk() {
#ifndef _WIN32
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
#endif
}

#ifndef _WIN32

ChildResult RunInChild(const std::function<std::string()>& body, std::chrono::milliseconds timeout) {
  ChildResult result;
  int channel[2];
  if (::pipe(channel) != 0) {
    result.failure = "no pipe";
    return result;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    result.failure = "no fork";
    return result;
  }
  if (child == 0) {
    ::close(channel[0]);
    std::string text;
    try {
      text = body();
    } catch (const std::exception& e) {
      text = std::string("exception: ") + e.what();
    }
    // write may take only part of the text, so the rest is sent in further rounds.
    for (size_t sent = 0; sent < text.size();) {
      const ssize_t n = ::write(channel[1], text.data() + sent, text.size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  // The pipe is read before waitpid is called: a text larger than the pipe holds would block the
  // child in write while the parent waited for its end.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool timedOut = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd wait{channel[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child closed its end: it has ended
    result.text.append(buffer, static_cast<size_t>(n));
  }
  ::close(channel[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) {
    result.failure = "did not end within " + std::to_string(timeout.count()) + " ms";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // This is waitpid's raw status, not the exit code: on Linux exit code 1 shows as 256.
    result.failure = "ended abnormally (status " + std::to_string(status) + ")";
  } else {
    result.finished = true;
  }
  return result;
}

bool BecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  const gid_t nobodyGroup = 65534;
  const uid_t nobody = 65534;
  // Groups go first, because without root they can no longer be changed. Setting the real,
  // effective and saved ids together leaves no way back.
  return ::setgroups(0, nullptr) == 0 && ::setresgid(nobodyGroup, nobodyGroup, nobodyGroup) == 0 &&
         ::setresuid(nobody, nobody, nobody) == 0;
}

#endif

}  // namespace vanemark
