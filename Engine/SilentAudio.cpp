/*
 * Stands in for the audio output when the host supplies none: it plays nothing, but keeps the
 * playing flag, the two volumes and the effect ids, so that callers read back what they set.
 */
#include "Engine/Audio.h"

namespace ke
{
namespace
{
class SilentAudio final : public AudioOutput
{
public:
    void preloadMusic(const std::string&) override {}
    // No track ends by itself here: even one started without looping counts as playing until
    // stopMusic or shutdown.
    void playMusic(const std::string&, bool) override { playing_ = true; }
    void stopMusic(bool) override { playing_ = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void rewindMusic() override {}
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    float musicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    float effectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    // The counter starts at 0, so the first effect gets id 1 and the next 2.
    unsigned playEffect(const std::string&, bool) override { return ++lastId_; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void shutdown() override { playing_ = false; }

private:
    bool playing_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned lastId_ = 0;
};
} // namespace

std::unique_ptr<AudioOutput> makeSilentAudio()
{
    return std::make_unique<SilentAudio>();
}

} // namespace ke
