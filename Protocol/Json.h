#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol
{

// Deeper than anything the game sends; the limit keeps hostile nesting from costing more than a refusal.
inline constexpr unsigned kJsonMaxDepth = 64;

// Parses one JSON text without recursion and with a nesting limit. On failure `document` is null and false is
// returned; any text at all, however deep or large, ends in one of the two.
bool parseJson(std::string_view text, rapidjson::Document& document, unsigned maxDepth = kJsonMaxDepth);

// Copies `text` into a fixed NUL-terminated buffer of `size` bytes, cut to at most size - 1 bytes and never inside a
// UTF-8 character.
void copyFixedText(char* buffer, size_t size, std::string_view text);
template <size_t N> void copyFixedText(char (&buffer)[N], std::string_view text)
{
    copyFixedText(buffer, N, text);
}

// A number as a float, held inside the float range: JSON numbers can be far larger.
float toFloat(double value);

// A read-only look at one JSON value that may be absent. Asking for a member of something that is not an object,
// an element of something that is not an array, or a value of the wrong type gives "absent", never a crash.
class JsonView
{
public:
    JsonView() = default;
    JsonView(const rapidjson::Value& value) : value_(&value) {}
    explicit JsonView(const rapidjson::Value* value) : value_(value) {}

    bool exists() const { return value_ != nullptr; }
    bool isObject() const { return value_ && value_->IsObject(); }
    bool isArray() const { return value_ && value_->IsArray(); }
    const rapidjson::Value* value() const { return value_; }

    // Members. Absent unless this is an object holding the key (the first of duplicates).
    JsonView operator[](std::string_view key) const;
    JsonView object(std::string_view key) const;
    JsonView array(std::string_view key) const;

    // Elements; an absent or non-array view has none.
    size_t size() const { return isArray() ? value_->Size() : 0; }
    JsonView operator[](size_t index) const;

    class Iterator
    {
    public:
        explicit Iterator(const rapidjson::Value* at) : at_(at) {}
        JsonView operator*() const { return JsonView(at_); }
        Iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        const rapidjson::Value* at_;
    };
    Iterator begin() const { return Iterator(isArray() ? value_->Begin() : nullptr); }
    Iterator end() const { return Iterator(isArray() ? value_->End() : nullptr); }

    // This value under one rule each; nullopt when it does not qualify.
    std::optional<int> toInt() const;        // an integer that fits 32 bits signed
    std::optional<int64_t> toInt64() const;  // an integer that fits 64 bits signed
    std::optional<int> toTime() const;       // a 64-bit integer, of which the low 32 bits are kept
    std::optional<bool> toBool() const;      // true or false
    std::optional<double> toNumber() const;  // a 64-bit integer or a number written with a fraction or exponent
    std::optional<double> toDecimal() const; // a number written with a fraction or exponent, or a 32-bit integer
    std::optional<std::string_view> toString() const;

    // Member reads that keep the field when the member is absent or of another type; true when the field was set.
    bool read(std::string_view key, int& field) const { return assign(operator[](key).toInt(), field); }
    bool read(std::string_view key, int64_t& field) const { return assign(operator[](key).toInt64(), field); }
    bool read(std::string_view key, bool& field) const { return assign(operator[](key).toBool(), field); }
    bool read(std::string_view key, float& field) const;
    bool read(std::string_view key, std::string& field) const;
    template <size_t N> bool read(std::string_view key, char (&field)[N]) const
    {
        const auto text = operator[](key).toString();
        if (text)
            copyFixedText(field, *text);
        return text.has_value();
    }
    bool readTime(std::string_view key, int& field) const { return assign(operator[](key).toTime(), field); }

private:
    template <typename T, typename F> static bool assign(const std::optional<T>& value, F& field)
    {
        if (value)
            field = static_cast<F>(*value);
        return value.has_value();
    }

    const rapidjson::Value* value_ = nullptr;
};

} // namespace protocol
