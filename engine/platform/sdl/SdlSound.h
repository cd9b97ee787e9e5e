#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

// Sound through SDL_mixer. Without an audio device (normal in CI) it stays silent: sounds
// still load as names and plays still get channels, so the game behaves the same.
class SdlSound {
  public:
    SdlSound();
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool hasDevice() const { return _open; }

    bool load(const std::string& name, const std::vector<uint8_t>& bytes);
    // A sound to decode on a worker for a load of the same name later, which then takes the
    // result: returns the job that decodes the file's bytes (none: unreadable) on any thread,
    // to run once; none when there is no device to decode for. Call on the main thread.
    using AheadJob = std::function<void(std::optional<std::vector<uint8_t>>)>;
    AheadJob decodeAhead(const std::string& name);
    uint64_t play(const std::string& name, double startMs, int loops);
    void stop(uint64_t channel);
    // Every other sound quieter (speech over the music), or back to full.
    void duck(bool on, uint64_t except);

  private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
    };
    struct Playing {
        int mixChannel = -1;
        Mix_Chunk* chunk = nullptr;
        bool ownsChunk = false;  // a chunk that starts part-way through the sound
    };

    void reapFinished();
    int volumeOf(uint64_t channel) const;

    bool _open = false;
    int _frequency = 0;
    int _bytesPerFrame = 0;
    std::map<std::string, Sound> _sounds;
    std::map<std::string, std::future<Mix_Chunk*>> _ahead;  // null: decode the bytes of load
    std::map<uint64_t, Playing> _playing;
    uint64_t _nextChannel = 1;
    bool _ducked = false;
    uint64_t _unducked = 0;  // the channel that keeps full volume while ducked
};

}  // namespace eng
