#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace kelvadore
{

// The sound effects that the scenes preload, ended by a null entry.
inline constexpr const char* szEffectSounds[] = {
    "Sound/Effects/button_click.wav", "Sound/Effects/opening.mp3",
    "Sound/Effects/enforce.wav",      "Sound/Effects/battle.wav",
    "Sound/Effects/sword.wav",        "Sound/Effects/critical.wav",
    "Sound/Effects/step.wav",         "Sound/Effects/heal.wav",
    "Sound/Effects/win.wav",          "Sound/Effects/lose.wav",
    "Sound/Effects/success.wav",      "Sound/Effects/failure.wav",
    "Sound/Effects/roulette.wav",     nullptr,
};

inline constexpr std::string_view kSoundSettingsFile = "setting.dat";

// The only way to play music, effects and vibrations, so that the player's three switches apply everywhere. It
// plays through the stage's audio output and keeps the switches in "setting.dat". GL thread only.
class SoundManager
{
public:
    static SoundManager& sharedManager();
    virtual ~SoundManager() = default;

    // Reads the switches from "setting.dat"; a missing or unreadable file leaves them as they are.
    void Load();
    // Writes "setting.dat" whole; false (and the old file kept) when it cannot be written.
    bool Save();
    // Applies the "Sound" object; false when the document has none.
    bool ReadDocument(const rapidjson::Document& document);
    // Adds the "Sound" object to a document that is an empty object.
    void WriteDocument(rapidjson::Document& document) const;

    void SetBackgroundMusicOn(bool on);
    void SetSoundEffectsOn(bool on);
    void SetVibration(bool on);
    bool IsBackgroundMusicOn() const { return musicOn_; }
    bool IsSoundEffectsOn() const { return effectsOn_; }
    bool IsVibrationOn() const { return vibrationOn_; }

    // Remembers the music even while music is off, so that switching music on plays it; an empty name forgets it.
    void PlayBackgroundMusic(std::string_view file, bool loop);
    void StopBackgroundMusic(bool releaseData);
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();
    void RewindBackgroundMusic();
    bool WillPlayBackgroundMusic() const;
    bool IsBackgroundMusicPlaying() const;
    void SetBackgroundMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    float GetBackgroundMusicVolume() const;
    float GetEffectsVolume() const;

    // The audio output's id of the sound; 0 when effects are off.
    unsigned PlayEffect(std::string_view file, bool loop);
    unsigned PlayEffectVib(std::string_view file, bool loop, bool vibrate, int milliseconds);
    unsigned PlayEffectVibPattern(std::string_view file, bool loop, bool vibrate, const std::string& pattern);

    void PreloadMainMenuSound(std::string_view music);
    void UnloadMainMenuSound();
    void PreloadStageSelectSound();
    void UnloadStageSelectSound();
    void PreloadGameplaySound();
    void UnloadGameplaySound();
    void End();

    const std::string& CurrentMusic() const { return currentMusic_; }

private:
    SoundManager() = default;

    bool musicOn_ = true;
    bool effectsOn_ = true;
    bool vibrationOn_ = true;
    std::string currentMusic_;
    bool currentLoop_ = false;
};

} // namespace kelvadore
