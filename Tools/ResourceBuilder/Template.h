#pragma once
// SVG templates with {{...}} tags. A tag is one of:
//   {{expr}}                    the value of an expression, XML-escaped
//   {{let name = expr}}         sets a variable in the current scope
//   {{default name = expr}}     sets it only where nothing above defines it
//   {{set name = expr}}         changes a variable where it was defined (a loop can add to a sum)
//   {{#if expr}} {{#else}} {{/if}}
//   {{#repeat name count}} ... {{/repeat}}   name runs from 0 to count - 1
//   {{> part key=expr ...}}     expands another template in a scope of its own (with a fresh uid)
//   {{icon expr}}               a game-icons figure as <path d="..."/>, in its 512 x 512 box
//   {{! comment}}

#include "Tools/ResourceBuilder/Expression.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvres
{

class TemplateLibrary
{
public:
    struct Node;
    struct Template;

    // Reads every *.svg below `folder`; a template's name is its path there without ".svg".
    explicit TemplateLibrary(const std::filesystem::path& folder);
    ~TemplateLibrary();

    bool has(const std::string& name) const { return templates_.contains(name); }
    std::string expand(const std::string& name, Scope& scope, Services& services) const;
    // The template's file and those of every template it includes, however deep.
    std::set<std::filesystem::path> files(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<Template>> templates_;
};

} // namespace kvres
