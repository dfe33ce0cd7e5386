/*
 * Plays music and sound effects through SDL_mixer. Opening the device happens once, in the
 * constructor, and open_ records whether it worked; without a device the calls only keep volumes,
 * ids and the playing flag up to date. Sounds are loaded on first use and kept by name in two maps
 * that own the mixer's data. Playback has to be halted before that data is freed, and the data has
 * to be freed before the device is closed.
 */
#include "Engine/Audio.h"
#include "Engine/Files.h"
#include "Engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ke
{
namespace
{

constexpr int kChannels = 16;

struct ChunkDeleter
{
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter
{
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

// Maps 0 to 1 onto the mixer's integer scale, whose top is 128: 0.5 gives 64, and 0.3 gives 38.4,
// rounded to 38. Values outside the range are clamped first.
int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// Sound through SDL's mixer. When there is no sound device it keeps the same state as the silent output, so the
// game cannot tell the difference.
class MixerAudio final : public AudioOutput
{
public:
    explicit MixerAudio(Files files) : files_(std::move(files)) { open(); }
    ~MixerAudio() override { shutdown(); }

    void preloadMusic(const std::string& name) override
    {
        if (open_)
            loadMusic(name);
    }

    void playMusic(const std::string& name, bool loop) override
    {
        playing_ = true;
        if (!open_)
            return;
        Mix_Music* music = loadMusic(name);
        if (!music || Mix_PlayMusic(music, loop ? -1 : 0) != 0)
        {
            // A null music was already logged by loadMusic, so only a failure to start is logged
            // here.
            if (music)
                logError("cannot play the music {}: {}", name, Mix_GetError());
            playing_ = false;
            return;
        }
        // Set only once the music has started: until then loadMusic must still protect the stream
        // that was playing before.
        current_ = name;
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }

    // Without releaseData the stream stays loaded and current_ still names it, so playing it again
    // needs no reading from disk.
    void stopMusic(bool releaseData) override
    {
        playing_ = false;
        if (!open_)
            return;
        Mix_HaltMusic();
        if (releaseData)
        {
            music_.clear();
            current_.clear();
        }
    }

    void pauseMusic() override
    {
        if (open_)
            Mix_PauseMusic();
    }

    void resumeMusic() override
    {
        if (open_)
            Mix_ResumeMusic();
    }

    void rewindMusic() override
    {
        if (open_ && Mix_PlayingMusic())
            Mix_RewindMusic();
    }

    bool isMusicPlaying() const override
    {
        // Music that ran to its end is no longer playing; paused music still is.
        return open_ ? Mix_PlayingMusic() != 0 : playing_;
    }

    void setMusicVolume(float volume) override
    {
        musicVolume_ = std::clamp(volume, 0.f, 1.f);
        if (open_)
            Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
    float musicVolume() const override { return musicVolume_; }

    void setEffectsVolume(float volume) override
    {
        effectsVolume_ = std::clamp(volume, 0.f, 1.f);
        // Channel -1 addresses all channels, so effects already playing change too.
        if (open_)
            Mix_Volume(-1, mixerVolume(effectsVolume_));
    }
    float effectsVolume() const override { return effectsVolume_; }

    void preloadEffect(const std::string& name) override
    {
        if (open_)
            loadEffect(name);
    }

    // In silent mode nothing is ever loaded, so the lookup fails and the mixer is not touched.
    void unloadEffect(const std::string& name) override
    {
        auto found = effects_.find(name);
        if (found == effects_.end())
            return;
        // A chunk must not be freed while a channel still plays it.
        for (int channel = 0; channel < kChannels; ++channel)
            if (Mix_Playing(channel) && Mix_GetChunk(channel) == found->second.get())
                Mix_HaltChannel(channel);
        effects_.erase(found);
    }

    // Returns an id for stopEffect, or 0 when the sound cannot be loaded or no channel is free. In
    // silent mode each call still gets a new id, so callers see a success.
    unsigned playEffect(const std::string& name, bool loop) override
    {
        if (!open_)
            return ++lastId_;
        Mix_Chunk* chunk = loadEffect(name);
        if (!chunk)
            return 0;
        // -1 takes the first free channel; as the loop count it repeats the sound until it is
        // stopped.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels)
            return 0;
        idOnChannel_[static_cast<size_t>(channel)] = ++lastId_;
        return lastId_;
    }

    // Ids are compared instead of channels because channels are reused. If effect 5 ended on
    // channel 2 and effect 9 now plays there, stopping 5 finds no match and leaves 9 alone. A
    // finished channel keeps its old id, hence the check that it is playing.
    void stopEffect(unsigned id) override
    {
        if (!open_ || id == 0)
            return;
        for (int channel = 0; channel < kChannels; ++channel)
            if (idOnChannel_[static_cast<size_t>(channel)] == id && Mix_Playing(channel))
                Mix_HaltChannel(channel);
    }

    void stopAllEffects() override
    {
        if (open_)
            Mix_HaltChannel(-1);
    }

    // May be called more than once: the destructor calls it again, and open_ being false makes
    // that a no-op. Nothing opens the device again, so the object stays silent afterwards.
    void shutdown() override
    {
        playing_ = false;
        if (!open_)
            return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Chunks and music are freed here, after playback has halted and while the mixer is still
        // open; leaving them to the members' destructors would free them after Mix_CloseAudio.
        effects_.clear();
        music_.clear();
        current_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

private:
    // Each failure undoes the steps before it and leaves open_ false, which is the silent mode.
    void open()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            logInfo("no sound device ({}): the game plays silently", SDL_GetError());
            return;
        }
        constexpr int kDecoders = MIX_INIT_OGG | MIX_INIT_MP3;
        // A missing decoder is logged but does not stop the start, since sounds in the other
        // formats can still play.
        if ((Mix_Init(kDecoders) & kDecoders) != kDecoders)
            logError("the mixer cannot decode every format the game ships: {}", Mix_GetError());
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        {
            logInfo("no sound device ({}): the game plays silently", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_AllocateChannels(kChannels);
        // 0 marks a channel that has not been used yet; stopEffect ignores that id.
        idOnChannel_.assign(kChannels, 0);
        Mix_Volume(-1, mixerVolume(effectsVolume_));
        open_ = true;
    }

    std::string pathOf(const std::string& name) const
    {
        const auto path = files_.resourcePath(name);
        if (path.empty())
            logError("no such sound: {}", name);
        return path.string();
    }

    // Returns a pointer that music_ owns, or null after logging why. Older streams are dropped
    // only after the new one has loaded, so a failed load costs nothing. With A current and B
    // preloaded, loading C drops B and keeps A, which may still be playing.
    Mix_Music* loadMusic(const std::string& name)
    {
        if (auto found = music_.find(name); found != music_.end())
            return found->second.get();
        const std::string path = pathOf(name);
        if (path.empty())
            return nullptr;
        MusicPtr music(Mix_LoadMUS(path.c_str()));
        if (!music)
        {
            logError("cannot read the music {}: {}", name, Mix_GetError());
            return nullptr;
        }
        // One stream plays at a time: besides it, only the music asked for last stays loaded.
        std::erase_if(music_, [&](const auto& entry) { return entry.first != current_; });
        return music_.emplace(name, std::move(music)).first->second.get();
    }

    // Unlike music, effects pile up: each stays loaded until unloadEffect or shutdown, so a
    // repeated sound is read from disk once.
    Mix_Chunk* loadEffect(const std::string& name)
    {
        if (auto found = effects_.find(name); found != effects_.end())
            return found->second.get();
        const std::string path = pathOf(name);
        if (path.empty())
            return nullptr;
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk)
        {
            logError("cannot read the sound {}: {}", name, Mix_GetError());
            return nullptr;
        }
        return effects_.emplace(name, std::move(chunk)).first->second.get();
    }

    Files files_;
    bool open_ = false;
    // Read only in silent mode; with a device the mixer itself is asked.
    bool playing_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned lastId_ = 0;
    std::map<std::string, MusicPtr> music_;
    std::string current_;
    std::map<std::string, ChunkPtr> effects_;
    std::vector<unsigned> idOnChannel_;
};

} // namespace

std::unique_ptr<AudioOutput> makeMixerAudio(const Files& files)
{
    return std::make_unique<MixerAudio>(files);
}

} // namespace ke
