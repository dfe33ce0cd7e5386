#include "Engine/Audio.h"

namespace ke
{
// Replaced by the mixer output.
std::unique_ptr<AudioOutput> makeMixerAudio(const Files&)
{
    return makeSilentAudio();
}
} // namespace ke
