#include "Tools/Drive/Commands.h"

#include "Engine/Log.h"
#include "Engine/Menu.h"
#include "Engine/Stage.h"

#include <charconv>
#include <cmath>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

namespace drive
{
namespace
{

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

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

bool number(const std::string& word, double& value)
{
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && at == end;
}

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
    if (!node.isVisible())
        return found;
    const auto& order = node.drawOrder();
    size_t i = 0;
    for (; i < order.size() && order[i]->z() < 0; ++i)
        found = findItem(*order[i], tag, found);
    if (const auto* item = dynamic_cast<const ke::MenuItem*>(&node); item && item->tag() == tag && item->isEnabled())
    {
        const auto* menu = dynamic_cast<const ke::Menu*>(item->parent());
        if (!menu || menu->isEnabled())
            found = item;
    }
    for (; i < order.size(); ++i)
        found = findItem(*order[i], tag, found);
    return found;
}

size_t countNodes(const ke::Node& node)
{
    size_t count = 1;
    for (const auto& child : node.children())
        count += countNodes(*child);
    return count;
}

void tap(ke::Stage& stage, ke::Vec2 at)
{
    stage.touchBegan(1, at);
    stage.touchEnded(1, at);
}

} // namespace

std::string execute(Session& session, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    if (!(words >> command))
        return failure("empty command");
    ke::Stage& stage = *session.stage;
    std::vector<double> values;

    if (command == "run")
    {
        if (!numbers(words, values, 1) || values[0] < 0 || values[0] > 3600)
            return failure("usage: run SECONDS");
        session.run(values[0]);
        return success();
    }
    if (command == "tap")
    {
        if (!numbers(words, values, 2))
            return failure("usage: tap X Y");
        tap(stage, {static_cast<float>(values[0]), static_cast<float>(values[1])});
        return success();
    }
    if (command == "drag")
    {
        if (!numbers(words, values, 4))
            return failure("usage: drag X1 Y1 X2 Y2");
        const ke::Vec2 from{static_cast<float>(values[0]), static_cast<float>(values[1])};
        const ke::Vec2 to{static_cast<float>(values[2]), static_cast<float>(values[3])};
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
    if (command == "back")
    {
        stage.backPressed();
        return success();
    }
    if (command == "press")
    {
        if (!numbers(words, values, 1))
            return failure("usage: press TAG");
        const ke::Node* scene = stage.runningScene();
        const ke::MenuItem* item = scene ? findItem(*scene, static_cast<int>(values[0])) : nullptr;
        if (!item)
            return failure("no visible, enabled item with that tag");
        const ke::Rect box = item->worldBox();
        tap(stage, {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
        return success();
    }
    if (command == "type")
    {
        std::string text;
        std::getline(words >> std::ws, text);
        if (!session.type || !session.type(text))
            return failure("no edit box is open");
        return success();
    }
    if (command == "background" || command == "foreground")
    {
        (command == "background" ? session.background : session.foreground)();
        return success();
    }
    if (command == "scene")
    {
        if (!numbers(words, values, 1) || !session.scene(static_cast<int>(values[0])))
            return failure("usage: scene ID");
        return success();
    }
    if (command == "texts")
    {
        std::vector<std::string> texts;
        if (const ke::Node* scene = stage.runningScene())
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
    if (command == "tree")
    {
        return success(
            [&](Writer& out)
            {
                out.Key("tree");
                if (const ke::Node* scene = stage.runningScene())
                    writeNode(out, *scene);
                else
                    out.Null();
            });
    }
    if (command == "calls")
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
    if (command == "stats")
    {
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
    if (command == "shot")
    {
        std::string path;
        std::getline(words >> std::ws, path);
        if (path.empty())
            return failure("usage: shot FILE");
        if (!session.shot(path))
            return failure("cannot write " + path);
        return success();
    }
    return failure("unknown command: " + command);
}

} // namespace drive
