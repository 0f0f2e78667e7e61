#include "terminal/tone_device.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef ZYT_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace zyt {

#ifdef ZYT_HAVE_ALSA
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned sampleRate = 44100;
constexpr std::int16_t amplitude = 6000;
// How far ahead of the clock samples are handed to the device.
constexpr auto lead = std::chrono::milliseconds(10);

// The samples follow the clock, not the device: a tone from start to stop
// holds exactly (stop - start) x rate samples, whatever the device buffers.
class AlsaTone final : public ToneDevice {
public:
    explicit AlsaTone(snd_pcm_t* pcm) : pcm_(pcm), worker_([this] { run(); }) {}

    ~AlsaTone() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        worker_.join();
        snd_pcm_close(pcm_);
    }

    void start(std::uint16_t hertz) override {
        std::lock_guard lock(mutex_);
        if (hertz_ == 0) {
            startedAt_ = Clock::now();
            written_ = 0;
        }
        hertz_ = hertz;
        stopAt_.reset();
        wake_.notify_all();
    }

    void stop() override {
        std::lock_guard lock(mutex_);
        if (hertz_ != 0 && !stopAt_) stopAt_ = Clock::now();
        wake_.notify_all();
    }

private:
    void run() {
        // The signals are the main thread's: there they interrupt a call
        // that blocks, so the run can end.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::vector<std::int16_t> chunk;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || hertz_ != 0; });
            if (quit_) return;
            Clock::time_point until = stopAt_ ? *stopAt_ : Clock::now() + lead;
            std::uint64_t due = samplesAt(until);
            if (due > written_) {
                chunk.resize(static_cast<std::size_t>(due - written_));
                for (std::size_t i = 0; i < chunk.size(); ++i)
                    chunk[i] = sampleAt(written_ + i, hertz_);
                written_ = due;
                lock.unlock();
                write(chunk);
                lock.lock();
            }
            if (stopAt_) {
                hertz_ = 0;
                stopAt_.reset();
                lock.unlock();
                snd_pcm_drain(pcm_);
                snd_pcm_prepare(pcm_);
                lock.lock();
            } else {
                wake_.wait_for(lock, std::chrono::milliseconds(2));
            }
        }
    }

    std::uint64_t samplesAt(Clock::time_point t) const {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(t - startedAt_).count();
        return us <= 0 ? 0 : static_cast<std::uint64_t>(us) * sampleRate / 1000000;
    }

    static std::int16_t sampleAt(std::uint64_t i, unsigned hertz) {
        // Half periods counted on whole samples: the square wave's phase runs on
        // across chunks without drift.
        return ((i * 2 * hertz / sampleRate) % 2) == 0 ? amplitude
                                                       : static_cast<std::int16_t>(-amplitude);
    }

    void write(const std::vector<std::int16_t>& samples) {
        const std::int16_t* next = samples.data();
        snd_pcm_uframes_t left = samples.size();
        while (left > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, next, left);
            if (n < 0) {
                if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0)
                    return;  // give up on this chunk
                continue;
            }
            next += n;
            left -= static_cast<snd_pcm_uframes_t>(n);
        }
    }

    snd_pcm_t* pcm_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    unsigned hertz_ = 0;
    Clock::time_point startedAt_{};
    std::optional<Clock::time_point> stopAt_;
    std::uint64_t written_ = 0;
    std::thread worker_;  // last: starts once everything above is set
};

// ALSA reports configuration trouble on stderr, which is the terminal.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<ToneDevice> ToneDevice::open() {
    const char* env = std::getenv("ZYT_SOUND_DEVICE");
    std::string name = env && *env ? env : "default";
    if (name == "none") return nullptr;
    snd_lib_error_set_handler(quietAlsa);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate,
                           1, 40000 /* µs of buffer */) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaTone>(pcm);
}

#else

std::unique_ptr<ToneDevice> ToneDevice::open() { return nullptr; }

#endif

}  // namespace zyt
