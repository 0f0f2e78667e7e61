// The tone on a sound device: ALSA pointed at a file, and what was written
// there measured for its frequency and length.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "terminal/tone_device.h"

namespace zyt {
namespace {

TEST(ToneDevice, PlaysASquareWaveAtTheAskedFrequencyForAsLongAsItSounds) {
    namespace fs = std::filesystem;
    // mkdtemp writes the directory's real name over the six X's, so the pattern has to be a
    // writable array and not a string literal.
    char pattern[] = "/tmp/zyt-tone-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path raw = dir / "tone.raw";
    {
        // The inner block closes the file, and so flushes it, before ALSA reads it. The file
        // plugin copies the samples into tone.raw while its null slave takes the place of a sound
        // card.
        std::ofstream conf(dir / "asound.conf");
        conf << "pcm.zyttest { type file slave { pcm { type null } } file \"" << raw.string()
             << "\" format \"raw\" }\n";
    }
    // Both variables must be set before open(), which picks its device by them.
    setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
    setenv("ZYT_SOUND_DEVICE", "zyttest", 1);

    auto device = ToneDevice::open();
    if (!device) GTEST_SKIP() << "built without ALSA";
    auto started = std::chrono::steady_clock::now();
    device->start(220);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    device->stop();
    double asked =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The device must be gone before tone.raw is read, or samples still buffered would be missing
    // from the measured length.
    device.reset();  // drains and closes

    std::ifstream in(raw, std::ios::binary);
    std::vector<std::int16_t> samples;
    for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    fs::remove_all(dir);
    unsetenv("ZYT_SOUND_DEVICE");

    ASSERT_FALSE(samples.empty());
    // One 16-bit value is one frame at 44100 a second, so 4410 values make 0.1 s.
    double seconds = static_cast<double>(samples.size()) / 44100.0;
    EXPECT_NEAR(seconds, asked, 0.015) << "the tone lasts as long as it sounded";
    // A square wave changes sign twice in a period: 44 changes in 0.1 s give 44 / 2 / 0.1 = 220
    // Hz.
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        changes += (samples[i] > 0) != (samples[i - 1] > 0);
    double hertz = changes / 2.0 / seconds;
    EXPECT_NEAR(hertz, 220.0, 5.0);
    for (std::int16_t s : samples) ASSERT_TRUE(s == 6000 || s == -6000) << "a square wave";
}

TEST(ToneDevice, NoneMeansTheBellStandsIn) {
    setenv("ZYT_SOUND_DEVICE", "none", 1);
    EXPECT_EQ(ToneDevice::open(), nullptr);
    unsetenv("ZYT_SOUND_DEVICE");
}

}  // namespace
}  // namespace zyt
