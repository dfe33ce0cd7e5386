// A scripted scene's document, packaged, downloaded or sent by the server.

#include "Classes/Story/SceneScript.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <rapidjson/document.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rapidjson::Document document;
    if (!protocol::parseJson({reinterpret_cast<const char*>(data), size}, document))
        return 0;
    auto sheet = std::make_unique<SceneScriptSheet>();
    ReadSceneScript(protocol::JsonView(document), *sheet);
    // Whatever the document holds, highestLine must stay a valid index, 0 to kSceneScriptLines -
    // 1, because the loop below reads lines up to and including it; a trap turns a broken rule
    // into a crash that the fuzzer records.
    if (sheet->highestLine < 0 || sheet->highestLine >= kSceneScriptLines)
        __builtin_trap();
    for (int i = 0; i <= sheet->highestLine; ++i)
        if (SceneScriptFontSize(sheet->lines[static_cast<std::size_t>(i)]) < kSmallestScriptFont)
            __builtin_trap();
    return 0;
}
