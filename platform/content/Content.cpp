/*
 * Reads the project file into the build list, layers, tags, ignored layer pairs and navigation
 * settings, and hands the building of scenes, templates and data assets to a Loader made for each
 * call. Bad content is appended to the caller's error list, and LoadProject mostly carries on past
 * a bad entry so that one run reports several problems; wrong use by the caller is asserted
 * instead. LoadProject has to run before the calls that take a build index, because it fills the
 * lists those indices count into.
 */
#include "platform/content/Content.h"

#include "platform/content/ContentFiles.h"
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/content/ListItems.h"
#include "platform/content/Template.h"
#include "platform/core/Assert.h"
#include "platform/navigation/NavSettingsReader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace platform {

using namespace content_files;
using Staged = std::vector<std::unique_ptr<SceneObject>>;
namespace fs = std::filesystem;

namespace {

// After the layers: the pairs name them.
template <class Fail>
void ReadPhysicsSettings(const json& physics, const LayerTable& layerTable,
                         std::vector<std::pair<int, int>>& ignoredLayerPairs, const Fail& fail) {
    if (!physics.is_object()) {
        fail("physics",
             "expected {\"ignoreLayerPairs\": [[\"LayerA\", \"LayerB\"], ...]}, got " + Quote(physics));
        return;
    }
    // An unknown key is reported but does not stop the reading, so mistakes in the pairs show up
    // in the same run.
    for (const auto& [key, value] : physics.items()) {
        if (key != "ignoreLayerPairs")
            fail("physics." + key, "unknown key (physics has ignoreLayerPairs)");
    }
    const auto pairs = physics.find("ignoreLayerPairs");
    if (pairs == physics.end())
        return;
    if (!pairs->is_array()) {
        fail("physics.ignoreLayerPairs", "expected an array of layer pairs, got " + Quote(*pairs));
        return;
    }
    for (std::size_t i = 0; i < pairs->size(); ++i) {
        const json& pair = (*pairs)[i];
        const std::string field = "physics.ignoreLayerPairs[" + std::to_string(i) + "]";
        // The type checks come first because get_ref below throws when the JSON value is not a
        // string.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            fail(field, "expected two layer names such as [\"Bucket\", \"Bucket\"], got " + Quote(pair));
            continue;
        }
        // Both sides are looked up even if the first fails, so two misspelt names give two errors.
        // The pair is kept only when both are known; naming the same layer twice is allowed.
        int layers[2] = {-1, -1};
        for (std::size_t side = 0; side < 2; ++side) {
            layers[side] = layerTable.IndexOf(pair[side].get_ref<const std::string&>());
            if (layers[side] < 0)
                fail(field + "[" + std::to_string(side) + "]",
                     "unknown layer " + Quote(pair[side]) + " (layers are named under \"layers\")");
        }
        if (layers[0] >= 0 && layers[1] >= 0)
            ignoredLayerPairs.emplace_back(layers[0], layers[1]);
    }
}

}  // namespace

// --- Errors and type names ----------------------------------------------------------------

std::string ContentError::ToString() const {
    std::string text = file;
    // Empty parts are left out along with their separator: file "project.json", no object path and
    // field "tags" give "project.json: tags: " and then the message.
    for (const std::string* part : {&objectPath, &field, &message}) {
        if (part->empty())
            continue;
        if (!text.empty())
            text += ": ";
        text += *part;
    }
    return text;
}

void ContentTypes::Add(const TypeInfo& type) {
    // emplace leaves an existing entry alone, so registering the same TypeInfo again does no harm,
    // while a different one under the same name trips the assert. The table stores the address, so
    // the TypeInfo must outlive it.
    auto [at, added] = types_.emplace(type.name(), &type);
    PC_ASSERT(
        added || at->second == &type,
        "Two content types share one name: give each component and data asset class its own kTypeName.");
}

const TypeInfo* ContentTypes::Find(std::string_view name) const {
    auto at = types_.find(name);
    return at == types_.end() ? nullptr : at->second;
}

std::vector<const TypeInfo*> ContentTypes::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(types_.size());
    // The map is ordered by name, so the result does not depend on the order of registration.
    for (const auto& [name, type] : types_)
        all.push_back(type);
    return all;
}

// --- Content --------------------------------------------------------------------------------

Content::Content(std::filesystem::path root, const ContentTypes& types)
    : root_(std::move(root)), types_(types) {}

// Defined here and not in the header, where DataAsset is only declared: deleting the assets held
// by unique_ptr needs the full class.
Content::~Content() = default;

bool Content::LoadProject(std::vector<ContentError>& errors) {
    const std::string file = "project.json";
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // grew, not by whether it is empty.
    const std::size_t errorsBefore = errors.size();
    // Everything read from the project file is reset first, so a second load does not mix with the
    // first, and a file that cannot be parsed leaves these settings empty.
    scenes_.clear();
    sceneNames_.clear();
    tags_.clear();
    layers_ = LayerTable();
    ignoredLayerPairs_.clear();
    navigation_.reset();
    std::optional<json> document = ParseFile(root_, file, errors);
    if (!document)
        return false;
    // The object path stays empty, as project errors belong to no scene object.
    auto fail = [&](const std::string& field, std::string message) {
        errors.push_back({file, "", field, std::move(message)});
    };
    if (!document->is_object()) {
        fail("", "expected {\"scenes\": [...], \"layers\": {...}, \"tags\": [...]}, got " + Quote(*document));
        return false;
    }
    for (const auto& [key, value] : document->items()) {
        if (key != "scenes" && key != "layers" && key != "tags" && key != "physics" && key != "navigation")
            fail(key, "unknown key (a project has scenes, layers, tags, physics and navigation)");
    }

    const auto scenes = document->find("scenes");
    // A missing list, a value of another type and an empty array are all the same error: a project
    // needs at least one scene.
    if (scenes == document->end() || !scenes->is_array() || scenes->empty()) {
        fail("scenes", "expected the build list: an array of one or more scene files");
    } else {
        for (std::size_t i = 0; i < scenes->size(); ++i) {
            const json& scene = (*scenes)[i];
            const std::string field = "scenes[" + std::to_string(i) + "]";
            if (!scene.is_string() || !IsContentName(scene.get_ref<const std::string&>()) ||
                !scene.get_ref<const std::string&>().ends_with(".json")) {
                fail(field, "expected a scene file such as \"scenes/Boot.json\", got " + Quote(scene));
                continue;
            }
            const std::string& path = scene.get_ref<const std::string&>();
            // The error_code overloads return false where the others would throw, so an unreadable
            // path ends up as a content error. The code itself is not needed.
            std::error_code ignored;
            if (!fs::is_regular_file(root_ / path, ignored)) {
                fail(field, path + (fs::is_directory(root_ / path, ignored) ? " is a folder, not a scene file"
                                                                            : " does not exist"));
                continue;
            }
            // Only the stem counts: "scenes/a/Boot.json" and "scenes/b/Boot.json" are both "Boot",
            // and the second is refused because SceneIndex could not tell them apart.
            const std::string name = fs::path(path).stem().string();
            if (std::find(sceneNames_.begin(), sceneNames_.end(), name) != sceneNames_.end()) {
                fail(field, "a second scene named " + Quoted(name) + " (scenes are loaded by name)");
                continue;
            }
            // The two lists grow together, so one build index fits both. Refused entries take no
            // index.
            scenes_.push_back(path);
            sceneNames_.push_back(name);
        }
    }

    if (const auto layers = document->find("layers"); layers != document->end()) {
        if (!layers->is_object()) {
            fail("layers", "expected {\"8\": \"Ground\", ...}, got " + Quote(*layers));
        } else {
            for (const auto& [key, value] : layers->items()) {
                const std::string field = "layers." + key;
                // At most two digits, so stoi can neither throw nor overflow: "8" gives 8, while
                // "-1", "x" and "123" become -1 and fail the range check.
                const bool digits =
                    !key.empty() && key.size() <= 2 &&
                    std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
                const int index = digits ? std::stoi(key) : -1;
                if (index < 0 || index >= LayerTable::kCount) {
                    fail(field, "a layer number goes from 0 to 31");
                } else if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                    fail(field, "expected the layer's name in quotes, got " + Quote(value));
                } else if (index == 0 && value.get_ref<const std::string&>() != "Default") {
                    fail(field, "layer 0 is always \"Default\"");
                } else if (const int other = layers_.IndexOf(value.get_ref<const std::string&>());
                           other >= 0 && other != index) {
                    fail(field, "the name " + Quote(value) + " is also layer " + std::to_string(other));
                } else {
                    // Reached only with a valid number and a name that no other layer holds, which
                    // keeps a lookup by name unambiguous.
                    layers_.SetName(index, value.get<std::string>());
                }
            }
        }
    }

    // Navigation names layers, so it is read after them.
    if (const auto navigation = document->find("navigation"); navigation != document->end())
        navigation_ = ReadNavigationSettings(*navigation, layers_, fail);

    if (const auto tags = document->find("tags"); tags != document->end()) {
        if (!tags->is_array()) {
            fail("tags", "expected an array of tag names, got " + Quote(*tags));
        } else {
            // IsKnownTag also sees the tags added so far in this loop, so repeats and the built-in
            // tags are skipped without an error.
            for (std::size_t i = 0; i < tags->size(); ++i) {
                const json& tag = (*tags)[i];
                if (!tag.is_string() || tag.get_ref<const std::string&>().empty()) {
                    fail("tags[" + std::to_string(i) + "]",
                         "expected a tag name in quotes, got " + Quote(tag));
                } else if (!IsKnownTag(tag.get_ref<const std::string&>())) {
                    tags_.push_back(tag.get<std::string>());
                }
            }
        }
    }
    if (const auto physics = document->find("physics"); physics != document->end())
        ReadPhysicsSettings(*physics, layers_, ignoredLayerPairs_, fail);
    // False does not mean nothing was stored: the valid entries stay in place beside the reported
    // errors.
    return errors.size() == errorsBefore;
}

const std::string& Content::SceneName(int buildIndex) const {
    PC_ASSERT(buildIndex >= 0 && buildIndex < SceneCount(),
              "SceneName takes a build index from 0 to SceneCount() - 1.");
    return sceneNames_[static_cast<std::size_t>(buildIndex)];
}

int Content::SceneIndex(std::string_view name) const {
    // Names are unique in the build list, so the first match is the only one. The comparison is
    // exact, including upper and lower case.
    for (std::size_t i = 0; i < sceneNames_.size(); ++i) {
        if (sceneNames_[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool Content::IsKnownTag(std::string_view tag) const {
    // These two exist in every project without being listed; Camera::Main looks for "MainCamera".
    if (tag == "Untagged" || tag == "MainCamera")
        return true;
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

std::optional<std::vector<std::unique_ptr<SceneObject>>> Content::BuildScene(
    int buildIndex, World& world, std::vector<ContentError>& errors) {
    // The index is the caller's duty and is asserted, whereas faults inside the scene file go to
    // `errors`.
    PC_ASSERT(buildIndex >= 0 && buildIndex < SceneCount(),
              "BuildScene takes a build index from 0 to SceneCount() - 1: look a name up with SceneIndex.");
    Loader loader(*this, world, errors);
    return loader.BuildScene(buildIndex);
}

TemplateRef Content::LoadTemplate(std::string_view name, World& world, std::vector<ContentError>& errors) {
    Loader loader(*this, world, errors);
    return loader.LoadTemplate(name, nullptr, false);
}

std::vector<std::unique_ptr<SceneObject>> Content::BuildTemplate(const Template& what, World& world) {
    // The errors stay local because the caller has no list to receive them: a failure here means
    // the template did not come from a checked load, and the assert below says so.
    std::vector<ContentError> errors;
    Loader loader(*this, world, errors);
    Staged staged = loader.BuildTemplate(what);
    PC_ASSERT(
        errors.empty() && !staged.empty(),
        "BuildTemplate takes a template from Content::LoadTemplate (or a template field), which checked it.");
    return staged;
}

const DataAsset* Content::LoadAsset(std::string_view name, const TypeInfo& type, World& world,
                                    std::vector<ContentError>& errors) {
    // Passing a component's type is a mistake in the calling code, not in the content, so it does
    // not become a ContentError.
    PC_ASSERT(type.IsAsset(), "LoadAsset takes a data asset's type: TypeOf<YourAsset>().");
    Loader loader(*this, world, errors);
    return loader.LoadAsset(name, type, nullptr);
}

}  // namespace platform
