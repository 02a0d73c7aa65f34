#pragma once
// Content is data: the project file (build list, layers, tags), scenes, templates and data
// assets are JSON files under content/. A scene is built into staged objects first; a bad file
// gives errors that name the file, the object path and the field, and then nothing of that
// scene is made live.
//
//   content/project.json         {"scenes": ["scenes/Boot.json", ...],
//                                 "layers": {"8": "Ground"}, "tags": ["Player", ...],
//                                 "physics": {"ignoreLayerPairs": [["Bucket", "Bucket"], ...]},
//                                 "navigation": {"walkable": ["Ground"], ...}}
//
// "physics" is optional: every pair of layers collides (and meets in triggers) unless listed in
// "ignoreLayerPairs" by the layers' names. "navigation" is optional too (without it no scene
// has a navigation mesh): platform/navigation/NavSettingsReader.h describes it.
//   content/scenes/NAME.json     {"objects": [OBJECT, ...]}
//   content/templates/NAME.json  OBJECT
//   content/data/PATH.json       {"type": "PlayerLevel", FIELD: VALUE, ...}
//
//   OBJECT = {"name": "...", "tag": "...", "layer": "...", "active": true,
//             "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//             "components": [{"type": "GameManager", FIELD: VALUE, ...}, ...],
//             "children": [OBJECT, ...]}
//          or {"template": "NAME", and overrides of "name", "tag", "layer", "active", "position",
//              "rotation", "scale", and "components": [{"type": "Player", "object": "Arm/Hand",
//              FIELD: VALUE, ...}] changing fields of the template's own components ("object" is
//              a path below the copy's root, absent for the root; values read as this file's)}
//
// An object's name defaults to "Object" (a template's root: the template's file name). Every key
// of an object and every field of a component must be known: a typo is an error, not a default.
//
// References: a scene object or component by its path of names, "House/Wall 1". In a scene the
// first name is one of the scene's root objects; in a template it is the template's root object
// itself, named as in the template's file ("Worker/Brush"), so each copy refers to its own
// objects. A component reference is the first component of that type on the object. A template
// by its name under templates/ ("Worker"); a data asset by its path under data/ without ".json"
// ("levels/Level1"). A data asset may refer to templates and other data assets, never to scene
// objects. A template may contain other templates but never itself.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FieldReaders.h"
#include "platform/navigation/NavBuildSettings.h"
#include "platform/scene/Layers.h"

namespace platform {

class DataAsset;
class SceneObject;
class TypeInfo;
class World;

struct ContentError {
    std::string file;        // relative to the content folder
    std::string objectPath;  // "House/Wall 1", or empty for file-level errors
    std::string field;       // "Wall.reward", "position", "components[2]", or empty
    std::string message;
    std::string ToString() const;  // "scenes/FirstJob.json: House/Wall 1: Wall.reward: expected a number"
};

// The content's type names: each component and data asset class the content may name.
class ContentTypes {
public:
    template <class T>
    void Register() {
        Add(TypeOf<T>());
    }
    void Add(const TypeInfo& type);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

class Content {
public:
    // Templates and data assets loaded inside one another (a template placing the next, a field
    // naming an asset that names a template ...) go this many files deep at most: a chain of
    // thousands would overflow the stack and take quadratic time to check.
    static constexpr std::size_t kMaxLoadDepth = 16;
    // Objects one load may make, the checks of its templates included: templates that place two
    // copies of the next would otherwise double the count at every level.
    static constexpr std::size_t kMaxObjects = 20000;

    Content(std::filesystem::path root, const ContentTypes& types);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Reads content/project.json. Returns false with errors when it is missing or bad.
    bool LoadProject(std::vector<ContentError>& errors);

    const std::filesystem::path& root() const { return root_; }
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    // The scene's name is its file name without ".json" ("FirstJob").
    const std::string& SceneName(int buildIndex) const;
    // -1 when no scene of the build list has that name.
    int SceneIndex(std::string_view name) const;
    const LayerTable& layers() const { return layers_; }
    // Layer pairs that never collide nor meet in triggers ("physics.ignoreLayerPairs").
    const std::vector<std::pair<int, int>>& ignoredLayerPairs() const { return ignoredLayerPairs_; }
    bool IsKnownTag(std::string_view tag) const;
    // How scenes build their navigation mesh; none without a "navigation" block.
    const std::optional<NavBuildSettings>& navigation() const { return navigation_; }

    // Builds the scene's objects without running any hook. On any error: nullopt, and `errors`
    // says what and where. The vector lists parents before their children.
    std::optional<std::vector<std::unique_ptr<SceneObject>>> BuildScene(int buildIndex, World& world,
                                                                        std::vector<ContentError>& errors);
    // Loads and checks a template once (later calls return the cached one); nullptr on errors.
    // Checking builds a staged copy in `world` and drops it (no hook runs).
    TemplateRef LoadTemplate(std::string_view name, World& world, std::vector<ContentError>& errors);
    // A copy of a loaded template, staged. It cannot fail: the template was checked when loaded.
    std::vector<std::unique_ptr<SceneObject>> BuildTemplate(const Template& what, World& world);
    // Loads and checks a data asset once; nullptr on errors or when it is not of `type`. `world`
    // is for checking the templates the asset refers to.
    const DataAsset* LoadAsset(std::string_view name, const TypeInfo& type, World& world,
                               std::vector<ContentError>& errors);

private:
    class Loader;
    std::filesystem::path root_;
    const ContentTypes& types_;
    std::vector<std::string> scenes_;      // files relative to root_
    std::vector<std::string> sceneNames_;  // file stems
    std::vector<std::string> tags_;
    LayerTable layers_;
    std::vector<std::pair<int, int>> ignoredLayerPairs_;
    std::optional<NavBuildSettings> navigation_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
    std::map<std::string, const TypeInfo*, std::less<>> assetTypes_;  // the type each asset was made as
};

}  // namespace platform
