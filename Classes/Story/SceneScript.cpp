/*
 * Turns a JSON script document into a sheet of numbered lines. ReadSceneScript() clears the sheet,
 * reads the layer's colour, and stores each line object at the index it names, so the order in the
 * document does not matter.
 */
#include "Classes/Story/SceneScript.h"

#include <cstdint>
#include <optional>

namespace
{

// A missing number gives 0, and only the lowest eight bits count: 300 becomes 44, and -1 becomes
// 255.
uint8_t lowByte(protocol::JsonView document, std::string_view key)
{
    return static_cast<uint8_t>(document[key].toInt().value_or(0) & 0xFF);
}

// The first of the keys that holds an integer, else -1.
int firstInt(protocol::JsonView line, std::string_view key, std::string_view otherKey = {})
{
    if (auto value = line[key].toInt())
        return *value;
    if (!otherKey.empty())
        if (auto value = line[otherKey].toInt())
            return *value;
    return -1;
}

void readLine(protocol::JsonView object, _SceneScript& line)
{
    line.icon = firstInt(object, "icon", "icon1");
    line.icon2 = firstInt(object, "icon2");
    line.posx = firstInt(object, "posx");
    line.posy = firstInt(object, "posy");
    line.direction = firstInt(object, "direction", "dir");
    line.fontsize = firstInt(object, "fontsize");
    // The colours are not read from the line object; -1 marks them as unset.
    line.colorR = line.colorG = line.colorB = -1;
    object.read("command", line.command);
    object.read("name", line.name);
    object.read("namekr", line.namekr);
    object.read("text", line.text);
    object.read("textkr", line.textkr);
}

} // namespace

void ReadSceneScript(protocol::JsonView document, SceneScriptSheet& sheet)
{
    sheet = SceneScriptSheet{};
    document.read("return_idx", sheet.returnIdx);
    sheet.color = {lowByte(document, "colorR"), lowByte(document, "colorG"), lowByte(document, "colorB"),
                   lowByte(document, "colorA")};
    for (const protocol::JsonView object : document.array("Script"))
    {
        const std::optional<int> index = object["line"].toInt();
        if (!index || *index < 0 || *index >= kSceneScriptLines)
            continue;
        readLine(object, sheet.lines[static_cast<size_t>(*index)]);
        if (*index > sheet.highestLine)
            sheet.highestLine = *index;
    }
}

int SceneScriptFontSize(const _SceneScript& line)
{
    // An absent size is -1 and so gives 25; a size of 3 is used as it is.
    return line.fontsize < kSmallestScriptFont ? kScriptFontSize : line.fontsize;
}
