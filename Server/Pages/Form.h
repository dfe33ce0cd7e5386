#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvs
{

// A request body: name=value pairs joined by "&", each value percent-encoded where the client encodes it.
// "+" stays "+": the client writes blanks as %20. Unlike the client's reading of replies, which makes the best of
// a broken escape, a request with one is refused: nothing the client sends has it.
class Form
{
public:
    // Nothing when a pair has no "=", a name is empty or given twice, or an escape is not "%" and two hex digits.
    // Empty pieces between ampersands are passed over.
    static std::optional<Form> parse(std::string_view body);

    const std::string* find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Reads fields with their limits. A field that is missing, malformed, out of its range or too long reads as a
// default and marks the reader failed, so that a page checks once after reading everything.
class FieldReader
{
public:
    explicit FieldReader(const Form& form) : form_(form) {}

    int integer(std::string_view name, int lowest, int highest);
    std::optional<int> optionalInteger(std::string_view name, int lowest, int highest);
    // Texts never hold control characters.
    std::string text(std::string_view name, std::size_t fewestBytes, std::size_t mostBytes);
    // Any bytes: scrambled keys may hold control characters.
    std::string bytes(std::string_view name, std::size_t fewestBytes, std::size_t mostBytes);
    // One of the given words.
    std::string word(std::string_view name, std::initializer_list<std::string_view> words);

    bool ok() const { return ok_; }

private:
    const Form& form_;
    bool ok_ = true;
};

} // namespace kvs
