/*
 * Turns named sound files into SDL_mixer chunks and plays them under ids of its own, which count
 * up from 1 and are never handed out twice. A sound is loaded before it is played, and a worker
 * may decode it beforehand. The table of playing sounds ties each id to a mixer channel and chunk;
 * nothing reports a sound's end, so play, duck and a replacing load sweep out finished entries
 * themselves. Without a device, names are still stored and ids still returned.
 */
#include "engine/platform/sdl/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace eng {

namespace {
// When this many sounds are playing at once, Mix_PlayChannel finds no free channel and play
// returns 0.
constexpr int CHANNELS_TO_MIX = 16;
}

SdlSound::SdlSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("sound off: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_Log("sound off: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&_frequency, &format, &channels);
    // Uses the format the device really opened with, since play cuts samples by byte offset:
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    _bytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    Mix_AllocateChannels(CHANNELS_TO_MIX);
    _open = true;
}

SdlSound::~SdlSound() {
    if (!_open) {
        return;
    }
    // get() waits for a decode still running on a worker, so no job is using the mixer when it is
    // closed below.
    for (auto& [name, chunk] : _ahead) {
        if (Mix_Chunk* c = chunk.get()) {
            Mix_FreeChunk(c);
        }
    }
    Mix_HaltChannel(-1);
    for (auto& [id, p] : _playing) {
        if (p.ownsChunk) {
            Mix_FreeChunk(p.chunk);
        }
    }
    for (auto& [name, s] : _sounds) {
        Mix_FreeChunk(s.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

Mix_Chunk* decodeChunk(const std::vector<uint8_t>& bytes) {
    // The bytes are read in place, so they must outlive the decoding; the 1 lets the loader close
    // the stream itself, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

}  // namespace

SdlSound::AheadJob SdlSound::decodeAhead(const std::string& name) {
    if (!_open || _ahead.count(name)) {
        return nullptr;
    }
    // Shared because std::function needs a copyable target and a promise can't be copied.
    auto promise = std::make_shared<std::promise<Mix_Chunk*>>();
    _ahead.emplace(name, promise->get_future());
    return [promise](std::optional<std::vector<uint8_t>> bytes) {
        promise->set_value(bytes && !bytes->empty() ? decodeChunk(*bytes) : nullptr);
    };
}

bool SdlSound::load(const std::string& name, const std::vector<uint8_t>& bytes) {
    Mix_Chunk* chunk = nullptr;
    if (auto ahead = _ahead.find(name); ahead != _ahead.end()) {
        // Blocks until the job has delivered its result. A future gives its value once, so the
        // entry goes right after.
        chunk = ahead->second.get();
        _ahead.erase(ahead);
    }
    if (bytes.empty()) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
        return false;
    }
    if (!_open) {
        // The entry holds no chunk; it only lets play recognise the name and return an id.
        _sounds[name] = Sound{};
        return true;
    }
    if (!chunk) {
        chunk = decodeChunk(bytes);
    }
    if (!chunk) {
        SDL_Log("sound '%s' not decoded: %s", name.c_str(), Mix_GetError());
        return false;
    }
    auto it = _sounds.find(name);
    if (it != _sounds.end() && it->second.chunk) {
        // Replacing a sound that may still play: stop its channels first.
        for (auto& [id, p] : _playing) {
            if (p.chunk == it->second.chunk) {
                Mix_HaltChannel(p.mixChannel);
            }
        }
        reapFinished();
        Mix_FreeChunk(it->second.chunk);
    }
    _sounds[name] = Sound{chunk};
    return true;
}

uint64_t SdlSound::play(const std::string& name, double startMs, int loops) {
    auto it = _sounds.find(name);
    if (it == _sounds.end()) {
        return 0;
    }
    uint64_t id = _nextChannel++;
    if (!_open) {
        return id;
    }
    reapFinished();
    Mix_Chunk* source = it->second.chunk;
    Playing playing{-1, source, false};
    // Rounding to whole frames before multiplying keeps left and right samples aligned: 500 ms at
    // 44100 Hz is 22050 frames, or 88200 bytes at 4 bytes each.
    if (startMs > 0 && _bytesPerFrame > 0) {
        // A chunk that views the samples from the start position on; looping then returns to
        // the start position, not to the beginning.
        Uint32 offset = Uint32(std::llround(startMs * _frequency / 1000.0)) * _bytesPerFrame;
        if (offset >= source->alen) {
            return id;
        }
        // The view shares the source's samples, so freeing it later releases only the small chunk
        // header.
        playing.chunk = Mix_QuickLoad_RAW(source->abuf + offset, source->alen - offset);
        playing.ownsChunk = playing.chunk != nullptr;
        if (!playing.chunk) {
            return 0;
        }
    }
    // The count means extra repeats: 0 plays once, 2 plays three times. Negative values, which the
    // mixer could take as endless, play once here.
    playing.mixChannel = Mix_PlayChannel(-1, playing.chunk, loops < 0 ? 0 : loops);
    if (playing.mixChannel < 0) {
        if (playing.ownsChunk) {
            Mix_FreeChunk(playing.chunk);
        }
        return 0;
    }
    // The mixer's channels keep their volume from sound to sound.
    Mix_Volume(playing.mixChannel, volumeOf(id));
    _playing[id] = playing;
    return id;
}

int SdlSound::volumeOf(uint64_t channel) const {
    // A quarter of full volume leaves the music audible under a voice.
    return _ducked && channel != _unducked ? MIX_MAX_VOLUME / 4 : MIX_MAX_VOLUME;
}

void SdlSound::duck(bool on, uint64_t except) {
    _ducked = on;
    _unducked = except;
    if (!_open) {
        return;
    }
    reapFinished();
    for (const auto& [id, p] : _playing) {
        Mix_Volume(p.mixChannel, volumeOf(id));
    }
}

void SdlSound::stop(uint64_t channel) {
    auto it = _playing.find(channel);
    if (it == _playing.end()) {
        return;
    }
    // The mixer reuses channel numbers; halt only if ours still plays there.
    if (Mix_Playing(it->second.mixChannel) &&
        Mix_GetChunk(it->second.mixChannel) == it->second.chunk) {
        Mix_HaltChannel(it->second.mixChannel);
    }
    if (it->second.ownsChunk) {
        Mix_FreeChunk(it->second.chunk);
    }
    _playing.erase(it);
}

// Both tests are needed: a channel may already be playing another sound, and Mix_GetChunk still
// returns the last chunk after it has ended.
void SdlSound::reapFinished() {
    for (auto it = _playing.begin(); it != _playing.end();) {
        const Playing& p = it->second;
        if (Mix_Playing(p.mixChannel) && Mix_GetChunk(p.mixChannel) == p.chunk) {
            ++it;
            continue;
        }
        if (p.ownsChunk) {
            Mix_FreeChunk(p.chunk);
        }
        it = _playing.erase(it);
    }
}

}  // namespace eng
