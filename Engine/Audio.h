#pragma once

#include <memory>
#include <string>

namespace ke
{

// What the game asks of sound. Music is one stream at a time; effects may overlap. Names are packaged resource
// names ("Sound/main_title.ogg").
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    virtual void preloadMusic(const std::string& name) = 0;
    virtual void playMusic(const std::string& name, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0; // 0 to 1
    virtual float musicVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
    virtual void preloadEffect(const std::string& name) = 0;
    virtual void unloadEffect(const std::string& name) = 0;
    // Returns an id for stopping it, 0 when it could not play.
    virtual unsigned playEffect(const std::string& name, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void shutdown() = 0;
};

class Files;

// Plays through SDL's mixer; without a sound device it stays silent and the game goes on.
std::unique_ptr<AudioOutput> makeMixerAudio(const Files& files);
// Plays nothing, but remembers what music is "playing", as the game may ask.
std::unique_ptr<AudioOutput> makeSilentAudio();

} // namespace ke
