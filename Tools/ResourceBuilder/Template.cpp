/*
 * Loads SVG templates from a folder and expands them into text. TemplateParser turns each source
 * into a tree of nodes when the library is built, so syntax errors surface there, before anything
 * is expanded. expand then walks the tree through Expansion, which evaluates expressions against a
 * chain of scopes and appends to one output string. Includes are looked up by name during
 * expansion, so templates may refer to each other whatever order they were loaded in. The names
 * gathered while parsing let files() follow the same links without expanding anything.
 */
#include "Tools/ResourceBuilder/Template.h"

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvres
{

// One piece of a parsed template. The kind decides which of the other fields are filled: a Text
// node has just its text, an Include has a name and args, and Repeat uses both text and expression
// as well as a body.
struct TemplateLibrary::Node
{
    enum class Kind
    {
        Text,
        Value,
        Let,
        Default,
        Set,
        If,
        Repeat,
        Include,
        Icon
    };
    Kind kind = Kind::Text;
    // Line on which the tag starts, for errors found during expansion.
    int line = 0;
    std::string text;      // literal text, variable or template name
    Expression expression; // value, condition, count
    // Include arguments in written order, each evaluated when the include runs.
    std::vector<std::pair<std::string, Expression>> args;
    // The nodes inside an If or Repeat; otherwise holds the {{#else}} branch and stays empty when
    // there is none.
    std::vector<Node> body, otherwise;
};

// A parsed file. includes lists the templates it names directly, also those inside branches that
// may not be taken; files() follows them further.
struct TemplateLibrary::Template
{
    std::filesystem::path file;
    std::vector<Node> nodes;
    std::set<std::string> includes;
};

namespace
{

using Node = TemplateLibrary::Node;
using Kind = Node::Kind;

std::string trim(std::string_view s)
{
    // The casts matter: isspace is undefined for negative char values, which bytes of UTF-8 text
    // can be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

bool isIdentifier(std::string_view s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Makes a value fit for SVG text and for attributes in double quotes. Apostrophes are left alone,
// so a value placed in a single-quoted attribute is not protected from them.
void escapeInto(std::string& out, const std::string& text)
{
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// Recursive descent over the source: parseBlock calls itself for the contents of {{#if}} and
// {{#repeat}}, and the tag it returns tells the caller how that block ended. It keeps a reference
// to the source, which must outlive the parser.
class TemplateParser
{
public:
    TemplateParser(const std::string& source, const std::filesystem::path& file) : src_(source), file_(file) {}

    std::vector<Node> parse(std::set<std::string>& includes)
    {
        includes_ = &includes;
        std::vector<Node> nodes;
        const std::string end = parseBlock(nodes);
        // At the top level nothing is open, so any closing tag or {{#else}} that comes back is a
        // stray one.
        if (!end.empty())
            fail(fmt::format("{{{{{}}}}} without its opening tag", end));
        return nodes;
    }

private:
    const std::string& src_;
    std::filesystem::path file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    // Points at the caller's set while parse() runs; parseInclude adds to it.
    std::set<std::string>* includes_ = nullptr;

    [[noreturn]] void fail(const std::string& message) const
    {
        throw std::runtime_error(fmt::format("{}:{}: {}", file_.string(), line_, message));
    }

    // Adds the file, line and expression text to the parser's message. As the position has already
    // moved past the tag, the line is the one where the tag ends.
    Expression expression(std::string_view source) const
    {
        try
        {
            return Expression::parse(source);
        }
        catch (const std::runtime_error& e)
        {
            fail(fmt::format("{} (in '{}')", e.what(), source));
        }
    }

    // pos_ moves nowhere else, which is what keeps line_ in step with it.
    void advanceTo(std::size_t to)
    {
        for (; pos_ < to; ++pos_)
            if (src_[pos_] == '\n')
                ++line_;
    }

    // Parses nodes until a closing or else tag, which it returns ("" at the end of the file).
    std::string parseBlock(std::vector<Node>& nodes)
    {
        while (pos_ < src_.size())
        {
            const std::size_t open = src_.find("{{", pos_);
            // Literal text is copied unescaped up to the next tag, or to the end of the file when
            // there is no further tag.
            if (open != pos_)
            {
                const std::size_t stop = open == std::string::npos ? src_.size() : open;
                Node text;
                text.kind = Kind::Text;
                text.line = line_;
                text.text = src_.substr(pos_, stop - pos_);
                nodes.push_back(std::move(text));
                advanceTo(stop);
                if (open == std::string::npos)
                    break;
            }
            // The first "}}" ends the tag, even inside a quoted string or a {{! comment}}.
            const std::size_t close = src_.find("}}", open + 2);
            if (close == std::string::npos)
                fail("'{{' without '}}'");
            std::string tag = trim(std::string_view(src_).substr(open + 2, close - open - 2));
            // Taken before the position moves on, so that a tag spread over several lines is
            // reported where it begins.
            const int tagLine = line_;
            advanceTo(close + 2);
            if (tag.empty())
                fail("empty tag");
            if (tag[0] == '!')
                continue;
            // Returned rather than checked here, since the caller knows which tag it is waiting
            // for. An {{/if}} inside an open {{#repeat}} therefore fails in the repeat branch
            // below.
            if (tag == "/if" || tag == "/repeat" || tag == "#else")
                return tag;

            Node node;
            node.line = tagLine;
            // Requires white space after the keyword, so {{letter}} and a bare {{icon}} are
            // ordinary value expressions and not misread as tags.
            auto word = [&](std::string_view keyword)
            {
                return tag.size() > keyword.size() && tag.starts_with(keyword) &&
                       std::isspace(static_cast<unsigned char>(tag[keyword.size()]));
            };

            if (word("#if"))
            {
                node.kind = Kind::If;
                node.expression = expression(tag.substr(3));
                std::string end = parseBlock(node.body);
                // The second call must end at {{/if}}: another {{#else}}, or the end of the file,
                // fails the check below.
                if (end == "#else")
                    end = parseBlock(node.otherwise);
                if (end != "/if")
                    fail("{{#if}} without {{/if}}");
            }
            else if (word("#repeat"))
            {
                // "#repeat i n + 1" gives the name "i" and the count "n + 1", since everything
                // after the first space belongs to the expression.
                const std::string rest = trim(tag.substr(7));
                const std::size_t space = rest.find_first_of(" \t");
                if (space == std::string::npos || !isIdentifier(rest.substr(0, space)))
                    fail("{{#repeat NAME COUNT}} needs a name and a count");
                node.kind = Kind::Repeat;
                node.text = rest.substr(0, space);
                node.expression = expression(rest.substr(space + 1));
                if (parseBlock(node.body) != "/repeat")
                    fail("{{#repeat}} without {{/repeat}}");
            }
            else if (word("let") || word("default") || word("set"))
            {
                const std::string keyword = tag.substr(0, tag.find_first_of(" \t\n"));
                const std::string rest = tag.substr(keyword.size());
                // Splitting at the first '=' leaves comparisons intact: "let a = b == c" stores "b
                // == c" under a.
                const std::size_t equals = rest.find('=');
                if (equals == std::string::npos || !isIdentifier(trim(rest.substr(0, equals))))
                    fail(fmt::format("{{{{{} NAME = EXPRESSION}}}} expected", keyword));
                node.kind = keyword == "let" ? Kind::Let : keyword == "set" ? Kind::Set : Kind::Default;
                node.text = trim(rest.substr(0, equals));
                node.expression = expression(rest.substr(equals + 1));
            }
            else if (word("icon"))
            {
                node.kind = Kind::Icon;
                node.expression = expression(tag.substr(4));
            }
            else if (tag[0] == '>')
                parseInclude(trim(tag.substr(1)), node);
            else if (tag[0] == '#' || tag[0] == '/')
                fail(fmt::format("unknown tag {{{{{}}}}}", tag));
            else
            {
                node.kind = Kind::Value;
                node.expression = expression(tag);
            }
            nodes.push_back(std::move(node));
        }
        return "";
    }

    // {{> name key=expr key=expr}}: an argument runs up to the next " key=".
    void parseInclude(const std::string& rest, Node& node)
    {
        node.kind = Kind::Include;
        std::size_t space = rest.find_first_of(" \t\n");
        node.text = rest.substr(0, space);
        if (node.text.empty())
            fail("{{> NAME ...}} needs a template name");
        // Recorded even if the include sits in a branch that never runs.
        includes_->insert(node.text);
        std::vector<std::pair<std::size_t, std::size_t>> keys; // start of key, position of '='
        // Looks for keys at the starts of words. For "btn w=10 h=w+2" it finds (4,5) and (9,10),
        // which cut out the arguments w = "10 " and h = "w+2". The caller has trimmed the text, so
        // the first space is at index 1 or later and rest[i - 1] exists.
        for (std::size_t i = space; i != std::string::npos && i < rest.size(); ++i)
        {
            if (!std::isspace(static_cast<unsigned char>(rest[i - 1])) ||
                std::isspace(static_cast<unsigned char>(rest[i])))
                continue;
            std::size_t j = i;
            while (j < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[j])) || rest[j] == '_'))
                ++j;
            // The '=' must touch the key and not be doubled, so "a==b" inside an argument does not
            // begin a new one.
            if (j > i && j < rest.size() && rest[j] == '=' && (j + 1 >= rest.size() || rest[j + 1] != '='))
                keys.emplace_back(i, j);
        }
        if (space != std::string::npos && keys.empty() && !trim(rest.substr(space)).empty())
            fail("include arguments are written key=expression");
        // Anything between the template name and the first key would otherwise be dropped
        // silently.
        if (!keys.empty() && !trim(rest.substr(space, keys[0].first - space)).empty())
            fail("include arguments are written key=expression");
        for (std::size_t k = 0; k < keys.size(); ++k)
        {
            const std::size_t end = k + 1 < keys.size() ? keys[k + 1].first : rest.size();
            node.args.emplace_back(rest.substr(keys[k].first, keys[k].second - keys[k].first),
                                   expression(rest.substr(keys[k].second + 1, end - keys[k].second - 1)));
        }
    }
};

// State of a single expand() call, shared by all the templates it runs through: the output, the
// include depth and the uid counter.
struct Expansion
{
    const std::map<std::string, std::unique_ptr<TemplateLibrary::Template>>& templates;
    Services& services;
    int nextUid = 0;
    int depth = 0;
    std::string out;

    // Evaluation errors gain the file and line of the node. The template is passed in because a
    // node does not know which file it came from.
    Value evaluate(const Node& node, const Expression& e, const Scope& scope, const TemplateLibrary::Template& t)
    {
        try
        {
            return e.evaluate(scope, services);
        }
        catch (const std::runtime_error& error)
        {
            throw std::runtime_error(
                fmt::format("{}:{}: {} (in '{}')", t.file.string(), node.line, error.what(), e.source()));
        }
    }

    // Appends the nodes' output in order. The scope is changed in place, so a let affects the
    // nodes after it.
    void run(const std::vector<Node>& nodes, Scope& scope, const TemplateLibrary::Template& t)
    {
        for (const Node& node : nodes)
        {
            switch (node.kind)
            {
            case Kind::Text:
                out += node.text;
                break;
            case Kind::Value:
                // Values are escaped, unlike literal text, so a template cannot produce markup
                // through a value.
                escapeInto(out, toString(evaluate(node, node.expression, scope, t)));
                break;
            case Kind::Let:
                scope.set(node.text, evaluate(node, node.expression, scope, t));
                break;
            case Kind::Set:
                // Unlike let, this needs a variable that is already defined, so a mistyped name is
                // an error and not a new variable.
                if (!scope.assign(node.text, evaluate(node, node.expression, scope, t)))
                    throw std::runtime_error(fmt::format("{}:{}: {{{{set}}}} of '{}', which nothing defines",
                                                         t.file.string(), node.line, node.text));
                break;
            case Kind::Default:
                // Lets a template name its optional arguments: a value found in scope wins, and
                // then the expression is not evaluated at all.
                if (!scope.find(node.text))
                    scope.set(node.text, evaluate(node, node.expression, scope, t));
                break;
            case Kind::If:
            {
                const Value c = evaluate(node, node.expression, scope, t);
                // A number is true when it is not zero, anything else when its text is not empty.
                // The branch runs in the same scope, so a let inside it still holds after {{/if}}.
                const bool yes = isNumeric(c) ? toNumber(c) != 0 : !toString(c).empty();
                run(yes ? node.body : node.otherwise, scope, t);
                break;
            }
            case Kind::Repeat:
            {
                const Value count = evaluate(node, node.expression, scope, t);
                // A count that is not a number becomes -1 and fails the range check with the rest.
                const double n = isNumeric(count) ? toNumber(count) : -1;
                if (n < 0 || n > 100000)
                    throw std::runtime_error(fmt::format("{}:{}: repeat count {} is out of range", t.file.string(),
                                                         node.line, toString(count)));
                // The count is evaluated once, before the first pass, and fractions are cut off:
                // 2.9 gives two passes, with the variable 0 and then 1. Each pass gets a new
                // scope.
                for (int i = 0; i < static_cast<int>(n); ++i)
                {
                    Scope inner(&scope);
                    inner.set(node.text, static_cast<double>(i));
                    run(node.body, inner, t);
                }
                break;
            }
            case Kind::Include:
            {
                auto it = templates.find(node.text);
                if (it == templates.end())
                    throw std::runtime_error(
                        fmt::format("{}:{}: no template named '{}'", t.file.string(), node.line, node.text));
                // Up to 32 nested includes are accepted and the 33rd throws, which stops a
                // template that includes itself before the call stack runs out.
                if (++depth > 32)
                    throw std::runtime_error(
                        fmt::format("{}:{}: templates include each other without end", t.file.string(), node.line));
                Scope inner(&scope);
                // Arguments are evaluated in the including scope, not the inner one, so they
                // cannot see each other: in "w=10 h=w" the second w is the caller's.
                for (const auto& [key, e] : node.args)
                    inner.set(key, evaluate(node, e, scope, t));
                // Gives each included copy its own value, u1, u2 and so on, from which it can
                // build ids that do not clash. Being set after the arguments, it replaces one
                // named uid.
                inner.set("uid", fmt::format("u{}", ++nextUid));
                run(it->second->nodes, inner, *it->second);
                // Not reached when something throws, which does no harm because the exception ends
                // the whole expansion and its counter.
                --depth;
                break;
            }
            case Kind::Icon:
                out += "<path d=\"";
                escapeInto(out, services.iconPath(toString(evaluate(node, node.expression, scope, t))));
                out += "\"/>";
                break;
            }
        }
    }
};

} // namespace

// Reads each .svg file below the folder and names it by its relative path without the extension,
// with forward slashes: "buttons/round.svg" becomes "buttons/round". One malformed template makes
// the whole library fail to load.
TemplateLibrary::TemplateLibrary(const std::filesystem::path& folder)
{
    if (!std::filesystem::is_directory(folder))
        throw std::runtime_error(fmt::format("{}: no such template folder", folder.string()));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        auto t = std::make_unique<Template>();
        t->file = entry.path();
        // Needs a name of its own, because the parser refers to this string while it works.
        const std::string source = buffer.str();
        t->nodes = TemplateParser(source, entry.path()).parse(t->includes);
        std::string name = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
        templates_[name] = std::move(t);
    }
}

// Defined here because destroying the stored templates needs the full definition of Template.
TemplateLibrary::~TemplateLibrary() = default;

// Runs the template directly in the caller's scope, so its top-level variables remain there
// afterwards and any uid already set is replaced. Numbering restarts with each call: two results
// may contain the same uids.
std::string TemplateLibrary::expand(const std::string& name, Scope& scope, Services& services) const
{
    auto it = templates_.find(name);
    if (it == templates_.end())
        throw std::runtime_error(fmt::format("no template named '{}'", name));
    Expansion expansion{templates_, services};
    scope.set("uid", std::string("u0"));
    expansion.run(it->second->nodes, scope, *it->second);
    // The explicit move is needed because a member of a local object would otherwise be copied on
    // return.
    return std::move(expansion.out);
}

// Collects the files a template can draw on, directly or through includes, using a list of names
// still to visit. Names without a template are skipped, so an unknown starting name gives an empty
// set where expand() would throw.
std::set<std::filesystem::path> TemplateLibrary::files(const std::string& name) const
{
    std::set<std::filesystem::path> result;
    std::set<std::string> seen;
    std::vector<std::string> pending{name};
    while (!pending.empty())
    {
        const std::string next = pending.back();
        pending.pop_back();
        // Visiting a name once also ends the walk when templates include each other.
        if (!seen.insert(next).second)
            continue;
        auto it = templates_.find(next);
        if (it == templates_.end())
            continue;
        result.insert(it->second->file);
        pending.insert(pending.end(), it->second->includes.begin(), it->second->includes.end());
    }
    return result;
}

} // namespace kvres
