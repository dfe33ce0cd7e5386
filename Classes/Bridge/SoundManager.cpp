/*
 * Puts three switches, for music, effects and vibration, between the callers and the stage's audio
 * output. Load and Save carry the switches through a small JSON document, and the calls that could
 * start a sound or a vibration check their switch first. The requested track and its loop flag are
 * kept apart from what is playing, which lets the music switch restart it. Preloading and
 * unloading go straight to the output, whatever the switches say.
 */
#include "Classes/Bridge/SoundManager.h"

#include "Classes/Bridge/Native.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kelvadore
{
namespace
{
constexpr const char* kButtonClick = "Sound/Effects/button_click.wav";
constexpr const char* kTitleMusic = "Sound/main_title.ogg";

// Asks the stage on each call, so nothing here holds a reference to the output between calls.
ke::AudioOutput& audio()
{
    return ke::stage().audio();
}

// Takes a member function pointer so that preloading and unloading walk the same list. The walk
// stops only at the null entry, which must stay last.
void forEachEffect(void (ke::AudioOutput::*operation)(const std::string&))
{
    for (const char* const* effect = szEffectSounds; *effect; ++effect)
        (audio().*operation)(*effect);
}

// Only an explicit false turns a switch off.
bool switchValue(const rapidjson::Value& sound, const char* key)
{
    // A missing key or a value of another type counts as on: "bgm": 0 leaves music on, because 0
    // is a number and not a boolean.
    const auto member = sound.FindMember(key);
    return member == sound.MemberEnd() || !member->value.IsBool() || member->value.GetBool();
}
} // namespace

SoundManager& SoundManager::sharedManager()
{
    static SoundManager instance;
    return instance;
}

void SoundManager::Load()
{
    const auto bytes = ke::stage().files().readWritable(kSoundSettingsFile);
    if (!bytes)
        return;
    rapidjson::Document document;
    // The iterative parser keeps its own stack instead of recursing, so a deeply nested file
    // cannot exhaust the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(bytes->data(), bytes->size());
    if (document.HasParseError())
        return;
    ReadDocument(document);
}

bool SoundManager::Save()
{
    // Starts from an empty object, so other keys in the old file are not carried over.
    rapidjson::Document document;
    document.SetObject();
    WriteDocument(document);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    if (ke::stage().files().writeWritable(kSoundSettingsFile, {buffer.GetString(), buffer.GetSize()}))
        return true;
    ke::logError("the sound switches could not be saved");
    return false;
}

bool SoundManager::ReadDocument(const rapidjson::Document& document)
{
    // FindMember needs an object, hence the check at both levels. Both refusals come before the
    // first assignment, so a refused document changes no switch.
    if (!document.IsObject())
        return false;
    const auto sound = document.FindMember("Sound");
    if (sound == document.MemberEnd() || !sound->value.IsObject())
        return false;
    musicOn_ = switchValue(sound->value, "bgm");
    effectsOn_ = switchValue(sound->value, "effect");
    vibrationOn_ = switchValue(sound->value, "vibrate");
    return true;
}

void SoundManager::WriteDocument(rapidjson::Document& document) const
{
    // AddMember moves the new object into the document, so its memory must come from the
    // document's own allocator.
    auto& allocator = document.GetAllocator();
    rapidjson::Value sound(rapidjson::kObjectType);
    sound.AddMember("bgm", musicOn_, allocator);
    sound.AddMember("effect", effectsOn_, allocator);
    sound.AddMember("vibrate", vibrationOn_, allocator);
    document.AddMember("Sound", sound, allocator);
}

void SoundManager::SetBackgroundMusicOn(bool on)
{
    // Set first, because PlayBackgroundMusic returns early while the switch is off. Stopping keeps
    // the recorded track for the next switch-on; switching on while already on plays the track
    // again.
    musicOn_ = on;
    if (!on)
        StopBackgroundMusic(false);
    else if (!currentMusic_.empty())
        PlayBackgroundMusic(std::string(currentMusic_), currentLoop_);
}

void SoundManager::SetSoundEffectsOn(bool on)
{
    // Applies to later effects only; a looping effect that already sounds is not stopped here.
    effectsOn_ = on;
}

void SoundManager::SetVibration(bool on)
{
    vibrationOn_ = on;
}

void SoundManager::PlayBackgroundMusic(std::string_view file, bool loop)
{
    currentMusic_ = file;
    currentLoop_ = loop;
    // An empty name returns before the output is touched, so music that is already playing goes
    // on.
    if (!musicOn_ || currentMusic_.empty())
        return;
    ke::logInfo("PlayBackgroundMusic({})", currentMusic_);
    // Each start goes back to full volume, so an earlier SetBackgroundMusicVolume does not carry
    // over.
    audio().setMusicVolume(1.0f);
    audio().playMusic(currentMusic_, loop);
}

void SoundManager::StopBackgroundMusic(bool releaseData)
{
    ke::logInfo("StopBackgroundMusic()");
    audio().stopMusic(releaseData);
}

void SoundManager::PauseBackgroundMusic()
{
    ke::logInfo("PauseBackgroundMusic()");
    audio().pauseMusic();
}

void SoundManager::ResumeBackgroundMusic()
{
    // Pausing and stopping work whatever the switch says; playing, resuming and rewinding check
    // it.
    if (!musicOn_)
        return ke::logInfo("ResumeBackgroundMusic() - Music Off");
    ke::logInfo("ResumeBackgroundMusic()");
    audio().resumeMusic();
}

void SoundManager::RewindBackgroundMusic()
{
    if (musicOn_)
        audio().rewindMusic();
}

bool SoundManager::WillPlayBackgroundMusic() const
{
    // The output says only whether music is playing; music that is playing is music that will play.
    return audio().isMusicPlaying();
}

bool SoundManager::IsBackgroundMusicPlaying() const
{
    return audio().isMusicPlaying();
}

void SoundManager::SetBackgroundMusicVolume(float volume)
{
    audio().setMusicVolume(volume);
}

void SoundManager::SetEffectsVolume(float volume)
{
    audio().setEffectsVolume(volume);
}

float SoundManager::GetBackgroundMusicVolume() const
{
    return audio().musicVolume();
}

float SoundManager::GetEffectsVolume() const
{
    return audio().effectsVolume();
}

unsigned SoundManager::PlayEffect(std::string_view file, bool loop)
{
    if (!effectsOn_)
        return 0;
    // Each effect sets this volume again, so a SetEffectsVolume value lasts only until the next
    // effect played here.
    audio().setEffectsVolume(0.5f);
    return audio().playEffect(std::string(file), loop);
}

unsigned SoundManager::PlayEffectVib(std::string_view file, bool loop, bool vibrate, int milliseconds)
{
    // Vibration does not depend on the effects switch: with effects off the device still vibrates
    // and the result is 0.
    if (vibrate && vibrationOn_)
        Native::Vibrate(milliseconds);
    return PlayEffect(file, loop);
}

unsigned SoundManager::PlayEffectVibPattern(std::string_view file, bool loop, bool vibrate, const std::string& pattern)
{
    if (vibrate && vibrationOn_)
        Native::VibratePattern(pattern);
    return PlayEffect(file, loop);
}

void SoundManager::PreloadMainMenuSound(std::string_view music)
{
    audio().preloadMusic(std::string(music));
    audio().preloadEffect(kButtonClick);
}

void SoundManager::UnloadMainMenuSound()
{
    // Goes past StopBackgroundMusic and leaves the recorded track set, so switching music on later
    // can start it again.
    audio().stopMusic(true);
    audio().unloadEffect(kButtonClick);
}

void SoundManager::PreloadStageSelectSound()
{
    audio().preloadMusic(kTitleMusic);
    forEachEffect(&ke::AudioOutput::preloadEffect);
}

void SoundManager::UnloadStageSelectSound()
{
    audio().stopMusic(true);
    // The list contains the button click too, so this also unloads the effect that
    // PreloadMainMenuSound asks for.
    forEachEffect(&ke::AudioOutput::unloadEffect);
}

void SoundManager::PreloadGameplaySound()
{
    forEachEffect(&ke::AudioOutput::preloadEffect);
}

void SoundManager::UnloadGameplaySound()
{
    audio().stopMusic(true);
    forEachEffect(&ke::AudioOutput::unloadEffect);
}

void SoundManager::End()
{
    audio().shutdown();
}

} // namespace kelvadore
