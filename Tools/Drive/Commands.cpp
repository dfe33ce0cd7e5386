/*
 * Turns one line of text into one action on a running game and one JSON object telling how it
 * went. execute() takes the first word, finds its row in kCommands, reads the rest of the line as
 * that row asks and calls the row's handler. A handler returns a finished answer, or kMisfit,
 * which execute() turns into the row's usage. Handlers reach the game through Session alone,
 * partly by its stage and partly by its callbacks. Nothing is kept here between commands, and only
 * runFor and dragAlong call session.run, so a tap or press that needs frames to take effect must
 * be followed by a run command.
 */
#include "Tools/Drive/Commands.h"

#include "Engine/Log.h"
#include "Engine/Menu.h"
#include "Engine/Stage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <string_view>

namespace drive
{
namespace
{

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The writer escapes quotes and control characters and adds no line breaks, so the answer stays on
// one line whatever the message holds: an unknown command a"b comes back with the quote as \".
std::string failure(const std::string& error)
{
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    out.Key("ok");
    out.Bool(false);
    out.Key("error");
    out.String(error.c_str(), static_cast<rapidjson::SizeType>(error.size()));
    out.EndObject();
    return buffer.GetString();
}

// An answer: {"ok":true, ...whatever the command adds}.
template <typename Body> std::string success(Body body)
{
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    out.Key("ok");
    out.Bool(true);
    // The body runs inside the open object, so it must write whole key and value pairs and close
    // each array it opens.
    body(out);
    out.EndObject();
    return buffer.GetString();
}

std::string success()
{
    return success([](Writer&) {});
}

void string(Writer& out, const std::string& text)
{
    out.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// The whole word must be a number: "12px" stops at the p and is refused, as is a leading plus
// sign.
bool number(const std::string& word, double& value)
{
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && at == end;
}

// Succeeds only with exactly `count` numbers and nothing after them. For a count of 2, "10 20"
// fits, "10" falls short and "10 20 30" fails on the extra read at the end. The size of `values`
// is what is counted, so it must come in empty.
bool numbers(std::istringstream& words, std::vector<double>& values, size_t count)
{
    std::string word;
    while (values.size() < count && words >> word)
    {
        double value = 0;
        if (!number(word, value))
            return false;
        values.push_back(value);
    }
    return values.size() == count && !(words >> word);
}

// Writes the node and, by recursion, everything below it. Hidden nodes are written too, marked by
// "visible", unlike in collectTexts.
void writeNode(Writer& out, const ke::Node& node)
{
    out.StartObject();
    out.Key("kind");
    out.String(node.kind());
    out.Key("tag");
    out.Int(node.tag());
    out.Key("z");
    out.Int(node.z());
    out.Key("visible");
    out.Bool(node.isVisible());
    const ke::Rect box = node.worldBox();
    out.Key("box");
    out.StartArray();
    for (float v : {box.minX(), box.minY(), box.size.width, box.size.height})
        out.Double(std::round(v * 10) / 10);
    out.EndArray();
    // A node gets "text" or "picture", not both: the picture is looked at only when the text is
    // empty.
    if (const std::string text = node.text(); !text.empty())
    {
        out.Key("text");
        string(out, text);
    }
    else if (const std::string picture = node.picture(); !picture.empty())
    {
        out.Key("picture");
        string(out, picture);
    }
    if (!node.children().empty())
    {
        out.Key("children");
        out.StartArray();
        for (const ke::Node* child : node.drawOrder())
            writeNode(out, *child);
        out.EndArray();
    }
    out.EndObject();
}

// Gathers texts in the order they are drawn, skipping a hidden node with all that is below it.
// Children with a negative z come before the node's own text and the others after it: with
// children at z -1, 0 and 2, the first is visited, then the node, then the other two. The split
// needs drawOrder() to be sorted by z.
void collectTexts(const ke::Node& node, std::vector<std::string>& texts)
{
    if (!node.isVisible())
        return;
    const auto& order = node.drawOrder();
    size_t i = 0;
    for (; i < order.size() && order[i]->z() < 0; ++i)
        collectTexts(*order[i], texts);
    if (std::string text = node.text(); !text.empty())
        texts.push_back(std::move(text));
    for (; i < order.size(); ++i)
        collectTexts(*order[i], texts);
}

// The visible, enabled menu item with the tag that is drawn last.
const ke::MenuItem* findItem(const ke::Node& node, int tag, const ke::MenuItem* found = nullptr)
{
    // The walk has the same order as collectTexts. `found` is handed through it and each later
    // match replaces the earlier one, so what is left at the end is the match drawn over the
    // others.
    if (!node.isVisible())
        return found;
    const auto& order = node.drawOrder();
    size_t i = 0;
    for (; i < order.size() && order[i]->z() < 0; ++i)
        found = findItem(*order[i], tag, found);
    if (const auto* item = dynamic_cast<const ke::MenuItem*>(&node); item && item->tag() == tag && item->isEnabled())
    {
        // A disabled menu rules out its items even when they are enabled themselves. An item whose
        // parent is not a menu counts by its own state.
        const auto* menu = dynamic_cast<const ke::Menu*>(item->parent());
        if (!menu || menu->isEnabled())
            found = item;
    }
    for (; i < order.size(); ++i)
        found = findItem(*order[i], tag, found);
    return found;
}

// Counts the node itself and everything below it, hidden or not.
size_t countNodes(const ke::Node& node)
{
    size_t count = 1;
    for (const auto& child : node.children())
        count += countNodes(*child);
    return count;
}

// Both halves of the touch share id 1 and one point, with no frame run between them.
void tap(ke::Stage& stage, ke::Vec2 at)
{
    stage.touchBegan(1, at);
    stage.touchEnded(1, at);
}

// ---- the commands ----------------------------------------------------------------------------------------------

// What a command takes after its name.
enum class Takes
{
    Nothing, // whatever follows the name is ignored
    Numbers, // exactly as many numbers as the row names arguments
    Text,    // the rest of the line, from its first word on; it may be empty
};

// execute() fills at most one of the two, by the row's Takes. For a Numbers row the count has been
// checked before the handler runs, which is why handlers index `numbers` without looking at its
// size.
struct Arguments
{
    std::vector<double> numbers;
    std::string text;
};

// A command's answer, or nothing when its arguments do not fit: then the answer is the row's usage.
using Answer = std::optional<std::string>;
constexpr std::nullopt_t kMisfit = std::nullopt;

Answer runFor(Session& session, const Arguments& in)
{
    const double seconds = in.numbers[0];
    if (seconds < 0 || seconds > 3600)
        return kMisfit;
    session.run(seconds);
    return success();
}

Answer tapAt(Session& session, const Arguments& in)
{
    tap(*session.stage, {static_cast<float>(in.numbers[0]), static_cast<float>(in.numbers[1])});
    return success();
}

// Moves the finger in ten equal steps and runs a sixtieth of a second after each, so the game sees
// the points on the way and not just a jump. From (0, 0) to (100, 50) the first move is to (10, 5)
// and the tenth to (100, 50), where the touch then ends.
Answer dragAlong(Session& session, const Arguments& in)
{
    ke::Stage& stage = *session.stage;
    const ke::Vec2 from{static_cast<float>(in.numbers[0]), static_cast<float>(in.numbers[1])};
    const ke::Vec2 to{static_cast<float>(in.numbers[2]), static_cast<float>(in.numbers[3])};
    stage.touchBegan(1, from);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i)
    {
        stage.touchMoved(1, from + (to - from) * (static_cast<float>(i) / kSteps));
        session.run(1.0 / 60);
    }
    stage.touchEnded(1, to);
    return success();
}

Answer pressBack(Session& session, const Arguments&)
{
    session.stage->backPressed();
    return success();
}

Answer pressItem(Session& session, const Arguments& in)
{
    ke::Stage& stage = *session.stage;
    const ke::Node* scene = stage.runningScene();
    const ke::MenuItem* item = scene ? findItem(*scene, static_cast<int>(in.numbers[0])) : nullptr;
    if (!item)
        return failure("no visible, enabled item with that tag");
    // The item is pressed by a touch at the middle of its box, not called directly: a box at (100,
    // 40) sized 60 by 20 is tapped at (130, 50). "ok" therefore means that the touch was sent, not
    // that the item acted on it.
    const ke::Rect box = item->worldBox();
    tap(stage, {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
    return success();
}

Answer typeText(Session& session, const Arguments& in)
{
    // A session with no `type` callback answers just as one whose callback finds nothing to type
    // into.
    if (!session.type || !session.type(in.text))
        return failure("no edit box is open");
    return success();
}

Answer goToBackground(Session& session, const Arguments&)
{
    session.background();
    return success();
}

Answer comeToForeground(Session& session, const Arguments&)
{
    session.foreground();
    return success();
}

Answer openScene(Session& session, const Arguments& in)
{
    // An id the session refuses is answered with the usage, like a missing number.
    if (!session.scene(static_cast<int>(in.numbers[0])))
        return kMisfit;
    return success();
}

Answer listTexts(Session& session, const Arguments&)
{
    std::vector<std::string> texts;
    // With no scene running the list is empty but still present, whereas showTree answers null.
    if (const ke::Node* scene = session.stage->runningScene())
        collectTexts(*scene, texts);
    return success(
        [&](Writer& out)
        {
            out.Key("texts");
            out.StartArray();
            for (const auto& text : texts)
                string(out, text);
            out.EndArray();
        });
}

Answer showTree(Session& session, const Arguments&)
{
    return success(
        [&](Writer& out)
        {
            out.Key("tree");
            if (const ke::Node* scene = session.stage->runningScene())
                writeNode(out, *scene);
            else
                out.Null();
        });
}

Answer takeCalls(Session& session, const Arguments&)
{
    const auto calls = session.takeCalls ? session.takeCalls() : std::vector<std::vector<std::string>>{};
    return success(
        [&](Writer& out)
        {
            out.Key("calls");
            out.StartArray();
            for (const auto& call : calls)
            {
                out.StartArray();
                for (const auto& part : call)
                    string(out, part);
                out.EndArray();
            }
            out.EndArray();
        });
}

Answer drawAndCount(Session& session, const Arguments&)
{
    ke::Stage& stage = *session.stage;
    // The frame is drawn first, so that the draw calls reported below belong to it and not to an
    // earlier one.
    session.drawFrame();
    return success(
        [&](Writer& out)
        {
            out.Key("drawCalls");
            out.Int(stage.lastDrawCalls());
            out.Key("textureBytes");
            out.Uint64(stage.textures().residentBytes());
            out.Key("nodes");
            out.Uint64(stage.runningScene() ? countNodes(*stage.runningScene()) : 0);
            out.Key("assertions");
            out.Int(ke::assertionCount());
        });
}

Answer takeShot(Session& session, const Arguments& in)
{
    // A missing file name is a misfit and gets the usage; a file that cannot be written is a
    // failure naming it.
    if (in.text.empty())
        return kMisfit;
    if (!session.shot(in.text))
        return failure("cannot write " + in.text);
    return success();
}

struct Command
{
    std::string_view name;
    Takes takes;
    std::string_view arguments; // their names, a word each, for the usage
    Answer (*handler)(Session&, const Arguments&);
};

// The argument names do two jobs: they are shown in the usage, and their number is how many values
// execute() demands. "X1 Y1 X2 Y2" makes it four, and dragAlong reads indexes 0 to 3, so a row and
// its handler must change together.
constexpr Command kCommands[] = {
    {"run", Takes::Numbers, "SECONDS", &runFor},
    {"tap", Takes::Numbers, "X Y", &tapAt},
    {"drag", Takes::Numbers, "X1 Y1 X2 Y2", &dragAlong},
    {"back", Takes::Nothing, "", &pressBack},
    {"press", Takes::Numbers, "TAG", &pressItem},
    {"type", Takes::Text, "TEXT", &typeText},
    {"background", Takes::Nothing, "", &goToBackground},
    {"foreground", Takes::Nothing, "", &comeToForeground},
    {"scene", Takes::Numbers, "ID", &openScene},
    {"texts", Takes::Nothing, "", &listTexts},
    {"tree", Takes::Nothing, "", &showTree},
    {"calls", Takes::Nothing, "", &takeCalls},
    {"stats", Takes::Nothing, "", &drawAndCount},
    {"shot", Takes::Text, "FILE", &takeShot},
};

// How many words the names of a row's arguments are.
constexpr size_t wordCount(std::string_view names)
{
    // Counts spaces and adds one, so names must be parted by single spaces, with none at either
    // end.
    return names.empty() ? 0 : static_cast<size_t>(std::ranges::count(names, ' ')) + 1;
}

std::string usage(const Command& command)
{
    return "usage: " + std::string(command.name) + " " + std::string(command.arguments);
}

} // namespace

std::string execute(Session& session, const std::string& line)
{
    std::istringstream words(line);
    std::string name;
    if (!(words >> name))
        return failure("empty command");
    const auto* command =
        std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& row) { return row.name == name; });
    if (command == std::end(kCommands))
        return failure("unknown command: " + name);

    Arguments arguments;
    bool fits = true;
    switch (command->takes)
    {
    case Takes::Nothing:
        break;
    case Takes::Numbers:
        fits = numbers(words, arguments.numbers, wordCount(command->arguments));
        break;
    case Takes::Text:
        // Skips the blanks after the name and keeps the rest with its inner spaces, so "type  two
        // words" gives "two words". With nothing after the name the text stays empty.
        std::getline(words >> std::ws, arguments.text);
        break;
    }
    // When the numbers do not fit, the handler is not called and the game is left untouched.
    const Answer answer = fits ? command->handler(session, arguments) : kMisfit;
    return answer ? *answer : failure(usage(*command));
}

} // namespace drive
