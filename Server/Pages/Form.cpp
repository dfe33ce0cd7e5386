/*
 * Splits a request body into decoded name and value pairs, then reads typed, limited values out of
 * them for the pages. Parsing is all or nothing: one bad pair and the caller gets no form. Reading
 * is lenient by contrast: FieldReader looks each name up in the form, and a bad field yields a
 * default and clears a flag that nothing here sets again. A page therefore reads all its fields
 * first and tests ok() before it trusts a single value.
 */
#include "Server/Pages/Form.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace kvs
{
namespace
{

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        // An escape needs two characters after the percent sign. In "a%4" i is 1 and 1 + 2 reaches
        // the size of 3, so the text is refused before the reads below could pass its end.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%4A" gives 4 * 16 + 10 = 74, the letter J. The loop's own step covers the third
        // character of the escape.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace

std::optional<Form> Form::parse(std::string_view body)
{
    Form form;
    if (body.empty())
        return form;
    std::size_t start = 0;
    // end never exceeds the size, so the last round leaves start at size + 1 and ends the loop. A
    // body ending in "&" gets one more round with an empty piece.
    while (start <= body.size())
    {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        // Two ampersands in a row, as some bodies hold, leave nothing between them.
        if (pair.empty())
            continue;
        // Only the first "=" divides, so "a=b=c" has the value "b=c". Dividing before decoding
        // keeps an encoded "&" or "=" inside its value.
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return std::nullopt;
        auto name = percentDecode(pair.substr(0, equals));
        auto value = percentDecode(pair.substr(equals + 1));
        // Names are compared decoded: "a=1&%61=2" names a twice and is refused.
        if (!name || !value || form.find(*name))
            return std::nullopt;
        form.fields_.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

// The pointer leads into this form and is good only while the form lives.
const std::string* Form::find(std::string_view name) const
{
    for (const auto& [fieldName, value] : fields_)
        if (fieldName == name)
            return &value;
    return nullptr;
}

int FieldReader::integer(std::string_view name, int lowest, int highest)
{
    const std::string* value = form_.find(name);
    if (!value)
    {
        ok_ = false;
        return lowest;
    }
    return optionalInteger(name, lowest, highest).value_or(lowest);
}

// A missing field gives nothing and leaves the reader ok; a field that is present but malformed or
// out of range gives nothing and fails it.
std::optional<int> FieldReader::optionalInteger(std::string_view name, int lowest, int highest)
{
    const std::string* value = form_.find(name);
    if (!value)
        return std::nullopt;
    // Decimal digits with an optional minus sign; nothing before or after them.
    std::int64_t number = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    // Eleven characters are enough for the longest int, "-2147483648". Whatever fits in them also
    // fits the 64-bit number, so the range is checked before the value is narrowed.
    const bool digitsOnly = value->size() <= 11 && !value->empty() && value->front() != '+';
    const auto [end, failure] = std::from_chars(first, last, number);
    if (!digitsOnly || failure != std::errc() || end != last || number < lowest || number > highest)
    {
        ok_ = false;
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::string FieldReader::text(std::string_view name, std::size_t fewestBytes, std::size_t mostBytes)
{
    const std::string* value = form_.find(name);
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and Korean text
    // in UTF-8 would count as control characters.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (!value || value->size() < fewestBytes || value->size() > mostBytes ||
        std::any_of(value->begin(), value->end(), isControl))
    {
        ok_ = false;
        return {};
    }
    return *value;
}

std::string FieldReader::bytes(std::string_view name, std::size_t fewestBytes, std::size_t mostBytes)
{
    const std::string* value = form_.find(name);
    if (!value || value->size() < fewestBytes || value->size() > mostBytes)
    {
        ok_ = false;
        return {};
    }
    return *value;
}

std::string FieldReader::word(std::string_view name, std::initializer_list<std::string_view> words)
{
    const std::string* value = form_.find(name);
    if (!value || std::find(words.begin(), words.end(), *value) == words.end())
    {
        ok_ = false;
        return {};
    }
    return *value;
}

} // namespace kvs
