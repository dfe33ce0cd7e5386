#pragma once

// A text shown to the player, in both languages; the language of the moment picks one.
//
//     constexpr Text kNotEnoughGold{"Gold가 부족합니다.", "Not enough golds."};
//     label->setString(kNotEnoughGold.get());
struct Text
{
    const char* korean;
    const char* english;

    // Korean when UserData::getCurrentLanguage() is 8, else English.
    const char* get() const;
};
