#pragma once
// A checked template: its JSON object, kept after the load that checked it, so that every
// copy is built by the same code that checked it. Made by Content only.

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Template {
public:
    const std::string& name() const { return name_; }  // "Worker", for templates/Worker.json
    const std::string& file() const { return file_; }  // relative to the content folder

private:
    friend class Content;
    std::string name_;
    std::string file_;
    nlohmann::json object_;
};

}  // namespace platform
