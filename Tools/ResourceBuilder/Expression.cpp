/*
 * Turns expression text into a tree of nodes and walks that tree to get a number or a string.
 * Expression::parse runs the Parser once, and evaluate can then walk the same tree again and again
 * with other variables. The walk reads names through the chain of Scopes, works out operands and
 * arguments first, and hands function calls to call(). Numbers and strings mix freely: a string
 * that reads as a number takes part in arithmetic. Icon figures and text widths come from the
 * Services object passed in. Problems are thrown as std::runtime_error with the message alone, so
 * the place has to be added further up.
 */
#include "Tools/ResourceBuilder/Expression.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace kvres
{

namespace
{

std::runtime_error error(const std::string& message)
{
    return std::runtime_error(message);
}

// True only when the whole text is one number: " 7 " and "+7" pass, "12px" does not. On false, out
// may still have been written (12 for "12px"), so use it only after true.
bool parseNumber(std::string_view text, double& out)
{
    // std::from_chars skips no spaces and takes no leading plus, so both are removed by hand. In
    // return it ignores the locale, and the decimal sign is a point everywhere.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    if (text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Channels run from 0 to 1, not 0 to 255. formatColour clamps them on the way out.
struct Rgb
{
    double r, g, b;
};

Rgb parseColour(const std::string& text)
{
    auto hex = [&](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw error(fmt::format("'{}' is not a colour (#rgb or #rrggbb)", text));
    };
    // A short digit stands for itself doubled, which is a factor of 17: f gives 15 * 17 = 255, and
    // 8 gives 136, the same as 88 in the long form.
    if (text.size() == 4 && text[0] == '#')
        return {hex(text[1]) * 17 / 255.0, hex(text[2]) * 17 / 255.0, hex(text[3]) * 17 / 255.0};
    if (text.size() == 7 && text[0] == '#')
        return {(hex(text[1]) * 16 + hex(text[2])) / 255.0, (hex(text[3]) * 16 + hex(text[4])) / 255.0,
                (hex(text[5]) * 16 + hex(text[6])) / 255.0};
    throw error(fmt::format("'{}' is not a colour (#rgb or #rrggbb)", text));
}

// Clamps, then rounds to the nearest byte, so 0.5 becomes 127.5, then 128, written as 80. Always
// gives the long form with lower-case digits, which parseColour reads back.
std::string formatColour(Rgb c)
{
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Scrambles 64 bits so that near inputs give unrelated outputs. Unsigned overflow wraps by
// definition, and each step can be undone, so two different inputs never give the same result.
// Changing a constant would move everything that templates place with rnd().
std::uint64_t splitmix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Decides conditions for if(), !, && and ||. A string that reads as a number counts by its value,
// so "0" and "0.0" are false. Other strings are true unless empty, so "no" is true.
bool truthy(const Value& v)
{
    if (const auto* s = std::get_if<std::string>(&v))
    {
        double n = 0;
        if (parseNumber(*s, n))
            return n != 0;
        return !s->empty();
    }
    return std::get<double>(v) != 0;
}

} // namespace

bool isNumeric(const Value& value)
{
    if (std::holds_alternative<double>(value))
        return true;
    double n = 0;
    return parseNumber(std::get<std::string>(value), n);
}

double toNumber(const Value& value)
{
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    double n = 0;
    if (!parseNumber(std::get<std::string>(value), n))
        throw error(fmt::format("'{}' is not a number", std::get<std::string>(value)));
    return n;
}

std::string formatNumber(double number)
{
    // Anything that would round to zero is caught here, since a tiny negative number would
    // otherwise come out as "-0".
    if (std::abs(number) < 5e-5)
        return "0";
    std::string text = fmt::format("{:.4f}", number);
    // The fixed format puts a point before the zeros, so the loop stops there and cannot eat into
    // the whole part: "100.0000" becomes "100." and then "100".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string toString(const Value& value)
{
    if (const auto* d = std::get_if<double>(&value))
        return formatNumber(*d);
    return std::get<std::string>(value);
}

// Searches from the innermost scope outwards, so an inner variable hides an outer one of the same
// name. The pointer leads into the scope's own map and must not outlive that entry. Null means no
// scope defines the name.
const Value* Scope::find(const std::string& name) const
{
    for (const Scope* scope = this; scope; scope = scope->parent_)
        if (auto it = scope->values_.find(name); it != scope->values_.end())
            return &it->second;
    return nullptr;
}

// Changes the nearest definition only, the same one find() would return. It never creates a
// variable; that is what set() is for.
bool Scope::assign(const std::string& name, Value value)
{
    for (Scope* scope = this; scope; scope = scope->parent_)
        if (auto it = scope->values_.find(name); it != scope->values_.end())
        {
            it->second = std::move(value);
            return true;
        }
    return false;
}

// One node of the parsed tree. The kind decides which fields count: literal for Literal, name for
// the others, and args for operands or call arguments. Nodes are const once parsed, so copies of
// an Expression can share one tree.
struct Expression::Node
{
    enum class Kind
    {
        Literal,
        Variable,
        Unary,
        Binary,
        Call
    };
    Kind kind = Kind::Literal;
    Value literal;
    std::string name; // variable, function or operator
    std::vector<std::shared_ptr<const Node>> args;
};

namespace
{

using NodePtr = std::shared_ptr<const Expression::Node>;
using Kind = Expression::Node::Kind;

// A recursive descent parser with one method for each level of precedence, from || (loosest)
// through &&, comparisons, + and -, then * / %, to the signs, ^ and single terms. Each level asks
// the next tighter one for its operands. It only views the source, but names and strings are
// copied into the nodes, so the tree does not depend on that text afterwards.
class Parser
{
public:
    explicit Parser(std::string_view source) : s_(source) {}

    NodePtr parseAll()
    {
        NodePtr node = parseOr();
        skipSpace();
        // Text left over is an error. Without this check "1 2" would quietly give 1.
        if (pos_ != s_.size())
            throw error(fmt::format("unexpected '{}' in expression", s_.substr(pos_)));
        return node;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;

    void skipSpace()
    {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
    }

    // Skips spaces, then consumes op if it comes next. On false only the spaces are gone, so
    // callers can try one operator after another.
    bool accept(std::string_view op)
    {
        skipSpace();
        if (s_.substr(pos_, op.size()) != op)
            return false;
        // "<" must not eat the first half of "<=", and so on.
        if (op.size() == 1 && pos_ + 1 < s_.size() && (op == "<" || op == ">" || op == "!") && s_[pos_ + 1] == '=')
            return false;
        pos_ += op.size();
        return true;
    }

    static NodePtr make(Kind kind, std::string name, std::vector<NodePtr> args)
    {
        auto node = std::make_shared<Expression::Node>();
        node->kind = kind;
        node->name = std::move(name);
        node->args = std::move(args);
        return node;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (accept("||"))
            left = make(Kind::Binary, "||", {left, parseAnd()});
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseCompare();
        while (accept("&&"))
            left = make(Kind::Binary, "&&", {left, parseCompare()});
        return left;
    }

    // Takes at most one comparison, so they do not chain: in "a < b < c" the second "<" is left
    // over, and parseAll or a missing bracket reports it. Write "a < b && b < c" instead.
    NodePtr parseCompare()
    {
        NodePtr left = parseAdd();
        for (std::string_view op : {"==", "!=", "<=", ">=", "<", ">"})
            if (accept(op))
                return make(Kind::Binary, std::string(op), {left, parseAdd()});
        return left;
    }

    // Looping rather than recursing groups from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3. parseMul
    // does the same for its operators.
    NodePtr parseAdd()
    {
        NodePtr left = parseMul();
        for (;;)
        {
            if (accept("+"))
                left = make(Kind::Binary, "+", {left, parseMul()});
            else if (accept("-"))
                left = make(Kind::Binary, "-", {left, parseMul()});
            else
                return left;
        }
    }

    NodePtr parseMul()
    {
        NodePtr left = parseUnary();
        for (;;)
        {
            if (accept("*"))
                left = make(Kind::Binary, "*", {left, parseUnary()});
            else if (accept("/"))
                left = make(Kind::Binary, "/", {left, parseUnary()});
            else if (accept("%"))
                left = make(Kind::Binary, "%", {left, parseUnary()});
            else
                return left;
        }
    }

    // The sign is taken before the power, so -2^2 is -(2^2) = -4. The exponent is again a unary
    // term, which allows 2^-1 = 0.5 and groups powers from the right: 2^3^2 is 2^9 = 512.
    NodePtr parseUnary()
    {
        if (accept("-"))
            return make(Kind::Unary, "-", {parseUnary()});
        if (accept("!"))
            return make(Kind::Unary, "!", {parseUnary()});
        NodePtr base = parsePrimary();
        if (accept("^"))
            return make(Kind::Binary, "^", {base, parseUnary()});
        return base;
    }

    NodePtr parsePrimary()
    {
        skipSpace();
        if (pos_ >= s_.size())
            throw error("expression ends too early");
        const char c = s_[pos_];
        if (c == '(')
        {
            ++pos_;
            NodePtr inner = parseOr();
            if (!accept(")"))
                throw error("missing ')'");
            return inner;
        }
        if (c == '"')
        {
            // A string runs to the next double quote. There are no escapes, so a string cannot
            // contain one.
            const std::size_t end = s_.find('"', pos_ + 1);
            if (end == std::string_view::npos)
                throw error("unterminated string");
            auto node = std::make_shared<Expression::Node>();
            node->literal = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return node;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
        {
            // Gathers whatever could belong to a number and leaves the judgement to parseNumber,
            // which rejects "1.2.3" or "2e". A sign belongs to the number only right after a
            // lower-case e: "1e-3" is one number, while "2-1" stops before the minus.
            std::size_t end = pos_;
            while (end < s_.size() &&
                   (std::isdigit(static_cast<unsigned char>(s_[end])) || s_[end] == '.' || s_[end] == 'e' ||
                    ((s_[end] == '-' || s_[end] == '+') && end > pos_ && s_[end - 1] == 'e')))
                ++end;
            double value = 0;
            if (!parseNumber(s_.substr(pos_, end - pos_), value))
                throw error(fmt::format("bad number '{}'", s_.substr(pos_, end - pos_)));
            pos_ = end;
            auto node = std::make_shared<Expression::Node>();
            node->literal = value;
            return node;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            std::size_t end = pos_;
            while (end < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[end])) || s_[end] == '_'))
                ++end;
            std::string name(s_.substr(pos_, end - pos_));
            pos_ = end;
            // A bracket after the name makes it a call, even with spaces between. Names are not
            // checked here; unknown functions and variables are reported only on evaluation.
            if (accept("("))
            {
                std::vector<NodePtr> args;
                // An empty argument list is accepted by the grammar. Whether the count suits the
                // function is for need() in call() to say.
                if (!accept(")"))
                {
                    do
                        args.push_back(parseOr());
                    while (accept(","));
                    if (!accept(")"))
                        throw error(fmt::format("missing ')' after the arguments of {}", name));
                }
                return make(Kind::Call, std::move(name), std::move(args));
            }
            return make(Kind::Variable, std::move(name), {});
        }
        throw error(fmt::format("unexpected '{}' in expression", c));
    }
};

Value evaluateNode(const Expression::Node& node, const Scope& scope, Services& services);

// Runs a built-in function on arguments that are already evaluated. Each branch checks the count
// with need() before it touches them. Numeric arguments go through toNumber, so a word where a
// number belongs throws.
Value call(const std::string& name, const std::vector<Value>& a, Services& services)
{
    auto need = [&](std::size_t low, std::size_t high)
    {
        if (a.size() < low || a.size() > high)
            throw error(fmt::format("{}() takes {} to {} arguments, not {}", name, low, high, a.size()));
    };
    auto n = [&](std::size_t i) { return toNumber(a.at(i)); };
    auto s = [&](std::size_t i) { return toString(a.at(i)); };

    using Math = double (*)(double);
    // Functions of one number, built on the first call and only read after that. Angles are in
    // degrees: sin(90) is 1.
    static const std::map<std::string, Math> unary = {
        {"sqrt", [](double x) { return std::sqrt(x); }},
        {"abs", [](double x) { return std::abs(x); }},
        {"floor", [](double x) { return std::floor(x); }},
        {"ceil", [](double x) { return std::ceil(x); }},
        {"round", [](double x) { return std::round(x); }},
        {"exp", [](double x) { return std::exp(x); }},
        {"log", [](double x) { return std::log(x); }},
        {"sin", [](double x) { return std::sin(radians(x)); }},
        {"cos", [](double x) { return std::cos(radians(x)); }},
        {"tan", [](double x) { return std::tan(radians(x)); }},
        // smooth step from 0 to 1 over [0, 1]
        {"smooth",
         [](double x)
         {
             // Inputs outside the range hold at 0 or 1. Inside, smooth(0.25) is 0.0625 * 2.5 =
             // 0.15625.
             x = std::clamp(x, 0.0, 1.0);
             return x * x * (3 - 2 * x);
         }},
    };
    if (auto it = unary.find(name); it != unary.end())
    {
        need(1, 1);
        return it->second(n(0));
    }
    if (name == "atan2")
    {
        need(2, 2);
        // The vertical part comes first, as in the C function, and the result is in degrees:
        // atan2(1, 1) is 45.
        return std::atan2(n(0), n(1)) * 180.0 / std::numbers::pi;
    }
    if (name == "pow")
    {
        need(2, 2);
        return std::pow(n(0), n(1));
    }
    if (name == "min" || name == "max")
    {
        need(1, 64);
        double r = n(0);
        for (std::size_t i = 1; i < a.size(); ++i)
            r = name == "min" ? std::min(r, n(i)) : std::max(r, n(i));
        return r;
    }
    if (name == "clamp")
    {
        need(3, 3);
        // std::clamp needs its bounds in order, so an upper bound below the lower one is raised to
        // it: clamp(5, 10, 3) gives 10.
        return std::clamp(n(0), n(1), std::max(n(1), n(2)));
    }
    if (name == "lerp")
    {
        need(3, 3);
        // The third argument is not clamped, so values past 1 go beyond the end: lerp(10, 20, 1.5)
        // is 25.
        return n(0) + (n(1) - n(0)) * n(2);
    }
    if (name == "if")
    {
        need(3, 3);
        // Only picks a result. Both branches were evaluated before the call, so an error in the
        // one not taken is still thrown.
        return truthy(a[0]) ? a[1] : a[2];
    }
    if (name == "pick")
    {
        need(2, 64);
        const auto count = static_cast<long>(a.size() - 1);
        // The index wraps round the choices. The % of a negative number is negative or zero in
        // C++, hence the correction: with three choices, -1 becomes 2 and picks the last, while 3
        // becomes 0 and picks the first.
        long index = static_cast<long>(std::floor(n(0))) % count;
        if (index < 0)
            index += count;
        return a[static_cast<std::size_t>(index) + 1];
    }
    if (name == "rnd")
    {
        // A repeatable random number in [0, 1) for the given arguments: scattered stars stay put.
        need(1, 8);
        std::uint64_t h = 0x2545f4914f6cdd1dull;
        // Arguments count to a thousandth, so tiny rounding differences mostly give the same
        // number. Chaining the hash makes the order matter: rnd(1, 2) and rnd(2, 1) are different
        // draws.
        for (std::size_t i = 0; i < a.size(); ++i)
            h = splitmix(h ^ static_cast<std::uint64_t>(std::llround(n(i) * 1000.0)));
        // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result
        // never reaches 1.
        return static_cast<double>(h >> 11) / 9007199254740992.0;
    }
    if (name == "mix")
    {
        need(3, 3);
        return formatColour(mix(parseColour(s(0)), parseColour(s(1)), std::clamp(n(2), 0.0, 1.0)));
    }
    if (name == "dark" || name == "light")
    {
        need(2, 2);
        // Darkening goes towards black and lightening towards white, by a share from 0 to 1:
        // dark("#ff8000", 0.5) gives "#804000".
        const Rgb target = name == "dark" ? Rgb{0, 0, 0} : Rgb{1, 1, 1};
        return formatColour(mix(parseColour(s(0)), target, std::clamp(n(1), 0.0, 1.0)));
    }
    if (name == "icon")
    {
        need(1, 1);
        return services.iconPath(s(0));
    }
    if (name == "textw" || name == "fit")
    {
        // textw(text, size [, bold [, family]]); fit(text, width, size [, bold [, family]]) gives the
        // largest size up to `size` at which the text is no wider than `width`.
        const bool fit = name == "fit";
        // fit() has the extra width in second place, so its later arguments sit one further along
        // than those of textw().
        const std::size_t base = fit ? 1 : 0;
        need(2 + base, 4 + base);
        const bool bold = a.size() > 2 + base && truthy(a[2 + base]);
        const std::string family = a.size() > 3 + base ? s(3 + base) : "NanumBarunGothic";
        const double size = n(1 + base);
        const double width = services.textWidth(s(0), size, bold, family);
        if (!fit)
            return width;
        // Takes width to grow in step with size: text 160 wide at size 40 that must fit 100 gets
        // 40 * 100 / 160 = 25. A width of zero or less returns the size as it is and avoids
        // dividing by zero.
        return width <= n(1) || width <= 0 ? size : size * n(1) / width;
    }
    if (name == "len" || name == "char")
    {
        // Counted in characters, not bytes: a digit atlas may hold any sign.
        need(name == "len" ? 1 : 2, name == "len" ? 1 : 2);
        const std::string text = s(0);
        std::vector<std::string> characters;
        for (std::size_t i = 0; i < text.size();)
        {
            // The first byte of a UTF-8 character tells its length, from one byte to four. Numbers
            // are turned to text first, so len(100) is 3.
            std::size_t n = 1;
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0xf0)
                n = 4;
            else if (c >= 0xe0)
                n = 3;
            else if (c >= 0xc0)
                n = 2;
            characters.push_back(text.substr(i, n));
            i += n;
        }
        if (name == "len")
            return static_cast<double>(characters.size());
        // Positions start at 0 and fractions are cut off: char("12:3", 2) gives ":".
        const double index = n(1);
        if (index < 0 || index >= static_cast<double>(characters.size()))
            throw error(fmt::format("char(): {} is outside '{}'", formatNumber(index), text));
        return characters[static_cast<std::size_t>(index)];
    }
    if (name == "str")
    {
        need(1, 1);
        return s(0);
    }
    throw error(fmt::format("unknown function {}()", name));
}

// Evaluates a node by evaluating its children first. Comparisons and logic give 1 or 0, as there
// is no separate truth type.
Value evaluateNode(const Expression::Node& node, const Scope& scope, Services& services)
{
    switch (node.kind)
    {
    case Kind::Literal:
        return node.literal;
    case Kind::Variable:
    {
        // Checked before the scopes, so a variable named pi is never seen.
        if (node.name == "pi")
            return std::numbers::pi;
        const Value* value = scope.find(node.name);
        if (!value)
            throw error(fmt::format("'{}' is not defined", node.name));
        return *value;
    }
    case Kind::Unary:
    {
        const Value v = evaluateNode(*node.args[0], scope, services);
        if (node.name == "!")
            return truthy(v) ? 0.0 : 1.0;
        return -toNumber(v);
    }
    case Kind::Binary:
    {
        const std::string& op = node.name;
        const Value l = evaluateNode(*node.args[0], scope, services);
        // The right side is evaluated only when the left has not settled the answer, so "x != 0 &&
        // 10 / x > 1" does not divide when x is 0. The same holds for || below.
        if (op == "&&")
            return truthy(l) && truthy(evaluateNode(*node.args[1], scope, services)) ? 1.0 : 0.0;
        if (op == "||")
            return truthy(l) || truthy(evaluateNode(*node.args[1], scope, services)) ? 1.0 : 0.0;
        const Value r = evaluateNode(*node.args[1], scope, services);
        // Both sides must read as numbers for numeric treatment: "2" + "3" is 5, but "2" + "px" is
        // "2px". Likewise "1.0" equals "1" as a number, though the texts differ.
        const bool numbers = isNumeric(l) && isNumeric(r);
        if (op == "==" || op == "!=")
        {
            const bool equal = numbers ? toNumber(l) == toNumber(r) : toString(l) == toString(r);
            return (equal == (op == "==")) ? 1.0 : 0.0;
        }
        if (op == "+" && !numbers)
            return toString(l) + toString(r);
        // From here on only numbers will do, so a word throws. This means < and > do not order
        // strings.
        const double x = toNumber(l), y = toNumber(r);
        if (op == "+")
            return x + y;
        if (op == "-")
            return x - y;
        if (op == "*")
            return x * y;
        if (op == "/")
        {
            if (y == 0)
                throw error("division by zero");
            return x / y;
        }
        if (op == "%")
        {
            if (y == 0)
                throw error("division by zero");
            // The sign follows the left operand: -1 % 3 is -1, unlike the wrapping in pick().
            return std::fmod(x, y);
        }
        if (op == "^")
            return std::pow(x, y);
        if (op == "<")
            return x < y ? 1.0 : 0.0;
        if (op == ">")
            return x > y ? 1.0 : 0.0;
        if (op == "<=")
            return x <= y ? 1.0 : 0.0;
        if (op == ">=")
            return x >= y ? 1.0 : 0.0;
        throw error(fmt::format("unknown operator {}", op));
    }
    case Kind::Call:
    {
        std::vector<Value> args;
        args.reserve(node.args.size());
        for (const auto& arg : node.args)
            args.push_back(evaluateNode(*arg, scope, services));
        return call(node.name, args, services);
    }
    }
    return 0.0;
}

} // namespace

// The text is kept beside the tree so that source() can give it back. If parsing throws, no
// Expression comes out at all.
Expression Expression::parse(std::string_view source)
{
    Expression expression;
    expression.root_ = Parser(source).parseAll();
    expression.source_ = std::string(source);
    return expression;
}

Value Expression::evaluate(const Scope& scope, Services& services) const
{
    // A default-constructed Expression has no tree.
    if (!root_)
        throw error("empty expression");
    return evaluateNode(*root_, scope, services);
}

} // namespace kvres
