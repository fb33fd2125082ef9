// The speaker: square-wave tones played one after another from a queue, the
// same for every backend's sound output.
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 44'100;  // Hz

// Lengths of the runs of equal samples, and the value of each run.
std::vector<std::pair<int, int>> Runs(const std::vector<std::int16_t>& samples, int from, int to) {
  std::vector<std::pair<int, int>> runs;
  // The range is half-open: 0, 0, 7, 7, 7 gives {2, 0}, {3, 7}. A run cut by either end is counted
  // only as far as the range reaches.
  for (int i = from; i < to; ++i) {
    if (runs.empty() || samples[i] != runs.back().second) runs.push_back({0, samples[i]});
    ++runs.back().first;
  }
  return runs;
}

// Successive calls continue the same sound, because the speaker keeps its place between fills.
std::vector<std::int16_t> Play(Speaker& speaker, int count) {
  std::vector<std::int16_t> samples(count);
  speaker.Fill(samples.data(), count);
  return samples;
}

TEST(Speaker, TonesPlayOneAfterAnotherAsSquareWavesThenSilence) {
  auto speaker = std::make_unique<Speaker>();
  speaker->sampleRate = kRate;
  speaker->Queue(441, 1);    // 2,422 samples of 100-sample periods
  speaker->Queue(882, 0.5);  // then 1,211 samples of 50-sample periods
  const int first = 2422, second = 1211;
  EXPECT_FALSE(speaker->Silent());
  // Stops at sample 3,632 of 3,633, so that the speaker must still count as sounding with a single
  // sample to go.
  std::vector<std::int16_t> samples = Play(*speaker, first + second - 1);
  EXPECT_FALSE(speaker->Silent()) << "one sample left";
  const std::vector<std::int16_t> end = Play(*speaker, 5000 - (first + second - 1));
  EXPECT_TRUE(speaker->Silent());
  samples.insert(samples.end(), end.begin(), end.end());

  // Inner runs must last half a period, give or take one sample for rounding, and never be zero.
  auto halves = [](const std::vector<std::pair<int, int>>& runs, int half) {
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {  // the ends may be cut
      if (std::abs(runs[i].first - half) > 1 || runs[i].second == 0) return false;
    }
    // Without the minimum number of runs, a constant signal would pass, since the loop would have
    // nothing to check.
    return runs.size() > 4 && runs.front().second != 0;
  };
  EXPECT_TRUE(halves(Runs(samples, 0, first), 50)) << "441 Hz";
  EXPECT_TRUE(halves(Runs(samples, first, first + second), 25)) << "882 Hz right after";
  const auto rest = Runs(samples, first + second, 5000);
  // Fatal on failure, because the next line reads the first run.
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].second, 0) << "silence once the queue is empty";
  EXPECT_EQ(speaker->count, 0);
}

TEST(Speaker, ATooHighToneIsSilentButKeepsItsTime) {
  auto speaker = std::make_unique<Speaker>();
  speaker->sampleRate = kRate;
  speaker->Queue(30'000, 1);  // beyond what the card carries
  speaker->Queue(441, 1);
  const std::vector<std::int16_t> samples = Play(*speaker, 4000);
  // A single run means a constant value over the whole first tone; the zero at its start makes
  // that silence.
  EXPECT_EQ(Runs(samples, 0, 2422).size(), 1u);
  EXPECT_EQ(samples[0], 0);
  EXPECT_NE(samples[2422], 0) << "the next tone starts when the silent one has run";
}

TEST(Speaker, WithoutSoundOutputNothingQueues) {
  auto speaker = std::make_unique<Speaker>();
  speaker->Queue(440, 1);
  EXPECT_EQ(speaker->count, 0) << "no sample rate yet: the browser's sound starts with the first key";
}

TEST(Speaker, AFullQueueDropsNewTones) {
  auto speaker = std::make_unique<Speaker>();
  speaker->sampleRate = kRate;
  // Nothing is played between the calls, so no slot frees up and the last ten tones find the queue
  // full.
  for (int i = 0; i < kToneQueueSize + 10; ++i) speaker->Queue(440, 1);
  EXPECT_EQ(speaker->count, kToneQueueSize);
}

}  // namespace
