#include "sound/sound_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "posix/sound_protocol.h"

namespace kit {
namespace {

// A device that opens as told and keeps what it is given.
class KeptDevice : public SoundDevice {
 public:
  explicit KeptDevice(bool opens = true, bool plays = true) : opens_(opens), plays_(plays) {}
  bool Open() override { return opens_; }
  bool Play(std::span<const int16_t> samples) override {
    played.insert(played.end(), samples.begin(), samples.end());
    return plays_;
  }
  void Finish() override { ++finishes; }

  std::vector<int16_t> played;
  int finishes = 0;

 private:
  bool opens_;
  bool plays_;
};

std::string Bytes(const SoundRequest& request) {
  return std::string(reinterpret_cast<const char*>(&request), sizeof request);
}

SoundRequest Play(size_t count, int16_t value = 1000) { return PlayRequest(std::vector<int16_t>(count, value)); }

SoundRequest Finish() {
  SoundRequest finish;
  finish.kind = SoundRequestKind::kFinish;
  return finish;
}

SoundRequest WithCount(SoundRequest request, int count) {
  request.count = static_cast<uint16_t>(count);
  return request;
}

SoundRequest OfKind(int kind) {
  SoundRequest request;
  request.kind = static_cast<SoundRequestKind>(kind);
  return request;
}

// What the program read from `input` (given whole, then the socket shut), how it ended and what it answered.
struct Served {
  SoundServeEnd end;
  std::string answers;
};

Served Serve(const std::string& input, KeptDevice& device) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  EXPECT_EQ(write(ends[0], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  shutdown(ends[0], SHUT_WR);
  Served served{ServeSoundRequests(ends[1], device), {}};
  close(ends[1]);
  char buffer[64];
  ssize_t count = 0;
  while ((count = read(ends[0], buffer, sizeof buffer)) > 0) served.answers.append(buffer, static_cast<size_t>(count));
  close(ends[0]);
  return served;
}

TEST(SoundServerTest, PlaysWhatIsAskedAndRefusesWhatIsNoRequest) {
  struct Case {
    const char* name;
    std::string input;
    SoundServeEnd end;
    size_t played;        // samples given to the device
    std::string answers;  // R ready, D drained
  };
  const std::string tune = Bytes(Play(441)) + Bytes(Play(100)) + Bytes(Finish());
  const std::vector<Case> cases = {
      {"a tune, played out, then the end", tune, SoundServeEnd::kClosed, 541, "RD"},
      {"nothing at all", "", SoundServeEnd::kClosed, 0, "R"},
      {"a block one sample too long", Bytes(Play(10)) + Bytes(WithCount(Play(441), 442)), SoundServeEnd::kRefused, 10,
       "R"},
      {"a block of the most samples a count can say", Bytes(WithCount(Play(441), 65535)), SoundServeEnd::kRefused, 0,
       "R"},
      {"an empty block", Bytes(WithCount(Play(1), 0)), SoundServeEnd::kRefused, 0, "R"},
      {"a finish that carries samples", Bytes(WithCount(Finish(), 5)), SoundServeEnd::kRefused, 0, "R"},
      {"an unknown kind", Bytes(OfKind(3)), SoundServeEnd::kRefused, 0, "R"},
      {"a kind of zero", Bytes(OfKind(0)), SoundServeEnd::kRefused, 0, "R"},
      {"a request cut short", Bytes(Play(441)) + Bytes(Play(441)).substr(0, 100), SoundServeEnd::kRefused, 441, "R"},
      {"a finish cut short", Bytes(Finish()).substr(0, 3), SoundServeEnd::kRefused, 0, "R"},
  };
  for (const Case& c : cases) {
    KeptDevice device;
    const Served served = Serve(c.input, device);
    EXPECT_EQ(served.end, c.end) << c.name;
    EXPECT_EQ(device.played.size(), c.played) << c.name;
    EXPECT_EQ(served.answers, c.answers) << c.name;
  }
}

TEST(SoundServerTest, ADeviceThatDoesNotOpenIsToldAndNothingIsRead) {
  KeptDevice device(false);
  const Served served = Serve(Bytes(Play(441)) + Bytes(Finish()), device);
  EXPECT_EQ(served.end, SoundServeEnd::kNoSound);
  EXPECT_EQ(served.answers, "N");
  EXPECT_TRUE(device.played.empty());
  EXPECT_EQ(device.finishes, 0);
}

TEST(SoundServerTest, ADeviceThatFailsEndsTheProgram) {
  KeptDevice device(true, false);
  const Served served = Serve(Bytes(Play(441)) + Bytes(Play(441)) + Bytes(Finish()), device);
  EXPECT_EQ(served.end, SoundServeEnd::kDeviceFailed);
  EXPECT_EQ(device.played.size(), 441u) << "nothing after the failure is played";
  EXPECT_EQ(served.answers, "R");
}

}  // namespace
}  // namespace kit
