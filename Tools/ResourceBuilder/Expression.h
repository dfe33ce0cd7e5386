#pragma once
// The little expression language of the art templates: numbers, strings, variables, arithmetic,
// comparisons and a handful of functions (trigonometry in degrees, colour mixing, text fitting).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvres
{

using Value = std::variant<double, std::string>;

// A string that reads wholly as a number is a number; anything else is an error.
double toNumber(const Value& value);
bool isNumeric(const Value& value);
std::string toString(const Value& value);
std::string formatNumber(double number);

// Variables live in nested scopes: an include or a loop body sees its parents' variables.
class Scope
{
public:
    explicit Scope(Scope* parent = nullptr) : parent_(parent) {}
    void set(const std::string& name, Value value) { values_[name] = std::move(value); }
    const Value* find(const std::string& name) const;
    // Changes the variable where it is defined, however far up; false when nothing defines it.
    bool assign(const std::string& name, Value value);
    bool hasOwn(const std::string& name) const { return values_.contains(name); }
    const std::map<std::string, Value>& own() const { return values_; }

private:
    Scope* parent_;
    std::map<std::string, Value> values_;
};

// What expressions may ask of the outside world.
class Services
{
public:
    virtual ~Services() = default;
    virtual std::string iconPath(const std::string& name) = 0;
    virtual double textWidth(const std::string& text, double size, bool bold, const std::string& family) = 0;
};

class Expression
{
public:
    struct Node;

    Expression() = default;
    // Throws std::runtime_error naming the problem; the caller adds the place.
    static Expression parse(std::string_view source);
    Value evaluate(const Scope& scope, Services& services) const;
    const std::string& source() const { return source_; }

private:
    std::shared_ptr<const Node> root_;
    std::string source_;
};

} // namespace kvres
