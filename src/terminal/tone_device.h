// The speaker: a square-wave tone on the machine's sound device, where there
// is one. The tone plays in a thread of its own so that starting and stopping
// it never holds up the program.
#pragma once

#include <cstdint>
#include <memory>

namespace zyt {

class ToneDevice {
public:
    virtual ~ToneDevice() = default;
    // Sounds a continuous tone at this frequency (replacing one that sounds).
    virtual void start(std::uint16_t hertz) = 0;
    virtual void stop() = 0;

    // The sound device named by the environment variable ZYT_SOUND_DEVICE
    // (an ALSA device name; "default" when unset), or nothing when there is no
    // usable device or the variable is "none": the caller then rings the
    // terminal's bell instead.
    static std::unique_ptr<ToneDevice> open();
};

}  // namespace zyt
