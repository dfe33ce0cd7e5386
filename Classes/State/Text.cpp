/*
 * Asks for the language on each call, so constant texts follow a change.
 */
#include "Classes/State/Text.h"

#include "Classes/State/UserData.h"

const char* Text::get() const
{
    return UserData::getCurrentLanguage() == kLanguageKorean ? korean : english;
}
