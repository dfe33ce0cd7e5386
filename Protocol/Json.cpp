/*
 * Parses JSON text into a RapidJSON document under a nesting limit and reads it through JsonView,
 * a light pointer to one value. Parser events pass through DepthLimit into the document, and a
 * failed parse leaves the document null. A lookup that misses gives an empty view, so lookups can
 * be chained without checks in between; the typed readers then return an empty optional for a
 * missing value or a wrong type. Views and the text they hand out point into the document, which
 * must outlive them unchanged.
 */
#include "Protocol/Json.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace protocol
{

namespace
{

// Hands every event on to the document, and stops the parse once nesting goes past the limit.
class DepthLimit
{
public:
    DepthLimit(rapidjson::Document& document, unsigned maxDepth) : document_(document), maxDepth_(maxDepth) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned i) { return document_.Uint(i); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t i) { return document_.Uint64(i); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return document_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return document_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document_.Key(s, n, copy); }
    // Returning false ends the parse with an error, and the document never sees the refused start
    // event.
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members)
    {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    // Objects and arrays share one count. With a limit of 2, "[[1]]" passes, while the third
    // bracket of "[[[1]]]" raises the depth to 3 and is refused.
    bool enter() { return ++depth_ <= maxDepth_; }

    rapidjson::Document& document_;
    unsigned maxDepth_;
    unsigned depth_ = 0;
};

} // namespace

bool parseJson(std::string_view text, rapidjson::Document& document, unsigned maxDepth)
{
    document.SetNull();
    // The stream reads a NUL as the end of the text, so a NUL inside would hide whatever follows it.
    if (text.empty() || std::memchr(text.data(), '\0', text.size()) != nullptr)
        return false;
    bool parsed = false;
    // Populate runs this to push the events onto the document's stack and takes the finished root
    // over only when it returns true.
    auto generator = [&](rapidjson::Document& target)
    {
        rapidjson::MemoryStream stream(text.data(), text.size());
        rapidjson::Reader reader;
        DepthLimit handler(target, maxDepth);
        // The iterative parser keeps its state on the heap, so deep nesting does not consume the
        // call stack.
        parsed = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError();
        return parsed;
    };
    document.Populate(generator);
    if (!parsed)
        document.SetNull();
    return parsed;
}

void copyFixedText(char* buffer, size_t size, std::string_view text)
{
    if (size == 0)
        return;
    // One byte is reserved for the terminator. With size 4 and the bytes 'a', 'b', C3, A9, length
    // starts at 3; byte 3 is a continuation byte, so it drops to 2 and "ab" is copied without half
    // a character.
    size_t length = std::min(text.size(), size - 1);
    // Back up to the first byte of a character that would be cut (a UTF-8 character is at most four bytes).
    if (length < text.size())
        for (int step = 0; step < 3 && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80; ++step)
            --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

float toFloat(double value)
{
    // Converting a double outside float's range is undefined, so 1e39 becomes the largest float
    // instead.
    constexpr double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}

JsonView JsonView::operator[](std::string_view key) const
{
    if (!isObject())
        return {};
    // Refers to the key's bytes without copying them, which suffices because the name lives no
    // longer than this lookup.
    const rapidjson::Value name(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size())));
    const auto member = value_->FindMember(name);
    return member == value_->MemberEnd() ? JsonView() : JsonView(&member->value);
}

JsonView JsonView::object(std::string_view key) const
{
    const JsonView member = operator[](key);
    return member.isObject() ? member : JsonView();
}

JsonView JsonView::array(std::string_view key) const
{
    const JsonView member = operator[](key);
    return member.isArray() ? member : JsonView();
}

JsonView JsonView::operator[](size_t index) const
{
    return index < size() ? JsonView(&(*value_)[static_cast<rapidjson::SizeType>(index)]) : JsonView();
}

// Nothing is rounded or narrowed: 3.0 and 3000000000 both give an empty result.
std::optional<int> JsonView::toInt() const
{
    if (value_ && value_->IsInt())
        return value_->GetInt();
    return std::nullopt;
}

std::optional<int64_t> JsonView::toInt64() const
{
    if (value_ && value_->IsInt64())
        return value_->GetInt64();
    return std::nullopt;
}

std::optional<int> JsonView::toTime() const
{
    // Keeps the low 32 bits and reads them as signed: 2147483648 becomes -2147483648, and
    // 4294967295 becomes -1.
    if (value_ && value_->IsInt64())
        return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value_->GetInt64())));
    return std::nullopt;
}

std::optional<bool> JsonView::toBool() const
{
    if (value_ && value_->IsBool())
        return value_->GetBool();
    return std::nullopt;
}

std::optional<double> JsonView::toNumber() const
{
    // Integers must fit in 64 signed bits; those beyond 2^53 may lose their last digits as a
    // double.
    if (value_ && (value_->IsDouble() || value_->IsInt64()))
        return value_->GetDouble();
    return std::nullopt;
}

std::optional<double> JsonView::toDecimal() const
{
    // Stricter about integers than toNumber: 3000000000 does not fit an int and gives nothing
    // here, while 3000000000.0 is accepted.
    if (value_ && (value_->IsDouble() || value_->IsInt()))
        return value_->GetDouble();
    return std::nullopt;
}

std::optional<std::string_view> JsonView::toString() const
{
    // The explicit length keeps any NUL that an escape put inside the string.
    if (value_ && value_->IsString())
        return std::string_view(value_->GetString(), value_->GetStringLength());
    return std::nullopt;
}

// On a missing key or wrong type the field keeps its old value, so a caller can set a default
// first and ignore the result.
bool JsonView::read(std::string_view key, float& field) const
{
    const auto number = operator[](key).toNumber();
    if (number)
        field = toFloat(*number);
    return number.has_value();
}

bool JsonView::read(std::string_view key, std::string& field) const
{
    const auto text = operator[](key).toString();
    if (text)
        field.assign(*text);
    return text.has_value();
}

} // namespace protocol
