#pragma once

#include <string>
#include <string_view>

namespace kelvadore
{

// Between UTF-8 and the host's UTF-16 strings. Whatever is not valid on the way in (a stray byte, an overlong
// form, a lone surrogate) becomes U+FFFD, so nothing that the host sends or receives is ever cut short.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace kelvadore
