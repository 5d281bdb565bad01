// GoogleTest helpers shared by the test files: an error test that checks
// the message, a fresh folder per test, a small disk, and a child process
// for what must not happen in the test process itself.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "mapapi/ozi_api.h"
#include "support/samples.h"

// Expects `statement` to throw `type` whose what() is exactly `message`.
// Any other exception fails the test as well.
#define EXPECT_THROW_MSG(statement, type, message)                             \
  do {                                                                         \
    bool vanemark_thrown = false;                                              \
    try {                                                                      \
      statement;                                                               \
    } catch (const type& vanemark_error) {                                     \
      vanemark_thrown = true;                                                  \
      EXPECT_EQ(std::string(vanemark_error.what()), std::string(message));     \
    }                                                                          \
    if (!vanemark_thrown) ADD_FAILURE() << #statement " did not throw " #type; \
  } while (false)

namespace vanemark {

// A file error's text: `start`, the quoted path, a colon, then the
// system's reason. On Linux the reason must be `linuxReason` word for word;
// on Windows, whose wording follows the system's language, any reason.
void ExpectFileMessage(const std::string& message, const std::string& start,
                       const std::filesystem::path& path, const std::string& linuxReason);

// Expects the click store to hold `count` accepted clicks, the last one
// equal to `want` in every field.
void ExpectClick(const tMapClickSnapshot& got, uint64_t count, const tMapClick& want);

// A test fixture whose `dir_` is an empty folder of its own, removed after.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path dir_;
};

// A tmpfs of `bytes` mounted on `folder` while the object lives, to fill a
// disk quickly. Mounting needs root (Linux only); check mounted() and skip
// the test when it is false.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

#ifndef _WIN32
// What a child process gave back: the text its body returned, or why
// there is none (it crashed, or ran past its time and was killed).
struct ChildResult {
  bool finished = false;
  std::string text;     // what the body returned, when finished
  std::string failure;  // otherwise: what happened
};

// Runs `body` in a forked child, which ends without running the parent's
// clean-up. A body that throws gives "exception: " and the message.
ChildResult RunInChild(const std::function<std::string()>& body,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Turns the calling process (a child of RunInChild) into user and group
// "nobody" (65534) when it runs as root, so that permission bits count.
// Returns false when that was needed and failed.
bool BecomeUnprivileged();
#endif

}  // namespace vanemark
