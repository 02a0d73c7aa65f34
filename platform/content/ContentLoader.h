#pragma once
// The content loader behind Content: one load of a scene, a template, a data asset, or a copy
// of a template. Private to platform/content.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/Content.h"
#include "platform/content/Template.h"

namespace platform {

struct FieldInfo;

// One load (a scene, a template, an asset, or a copy of a template): builds staged objects,
// reads fields, links references, loads the templates and assets referred to.
class Content::Loader {
public:
    Loader(Content& content, World& world, std::vector<ContentError>& errors)
        : content_(content), world_(world), errors_(errors) {}

    std::optional<std::vector<std::unique_ptr<SceneObject>>> BuildScene(int buildIndex);
    std::vector<std::unique_ptr<SceneObject>> BuildTemplate(const Template& what);
    // `from` is where the reference was written (nullptr for a direct load); `contained` is
    // true for a {"template": ...} entry, which must not lead back to a template being loaded.
    TemplateRef LoadTemplate(std::string_view name, const ContentError* from, bool contained);
    const DataAsset* LoadAsset(std::string_view name, const TypeInfo& type, const ContentError* from);

private:
    struct PendingLink {
        std::string path;
        std::function<std::string(SceneObject&)> link;
        ContentError site;
    };
    // The objects that paths are resolved among: a scene's roots, or one template copy's root.
    struct Scope {
        bool isTemplate = false;
        std::vector<SceneObject*> roots;
        std::vector<PendingLink> links;
    };
    class FieldContext;

    void Error(const ContentError& site, std::string message) {
        ContentError error = site;
        error.message = std::move(message);
        errors_.push_back(std::move(error));
    }
    SceneObject* BuildEntry(const nlohmann::json& entry, SceneObject* parent, const std::string& parentPath,
                            Scope& scope, const std::string& file, const std::string& defaultName,
                            std::vector<std::unique_ptr<SceneObject>>& out);
    SceneObject* BuildObject(const nlohmann::json& entry, SceneObject* parent, const std::string& parentPath,
                             Scope& scope, const std::string& file, const std::string& defaultName,
                             std::vector<std::unique_ptr<SceneObject>>& out);
    SceneObject* BuildInstance(const nlohmann::json& entry, SceneObject* parent,
                               const std::string& parentPath, Scope& scope, const std::string& file,
                               std::vector<std::unique_ptr<SceneObject>>& out);
    std::string ReadName(const nlohmann::json& entry, const std::string& fallback, const std::string& file,
                         const std::string& parentPath);
    void ReadPose(const nlohmann::json& entry, SceneObject& object, const std::string& file,
                  const std::string& path);
    void ReadComponents(const nlohmann::json& list, SceneObject& object, Scope& scope,
                        const std::string& file, const std::string& path);
    void ReadOverrides(const nlohmann::json& list, SceneObject& root, Scope& scope, const std::string& file,
                       const std::string& path);
    void ReadFields(const nlohmann::json& entry, Component& component, const TypeInfo& type, Scope& scope,
                    const std::string& file, const std::string& path,
                    std::initializer_list<std::string_view> skip);
    bool ReadFieldValue(const FieldInfo& field, void* target, const nlohmann::json& value,
                        const ContentError& site, Scope* scope);
    void Resolve(Scope& scope);
    SceneObject* Find(const Scope& scope, std::string_view path) const;
    void Evict(std::size_t mark);
    // Not known to have failed, and its file exists; else says why (a failure already reported
    // is repeated only where it is referred to).
    bool Loadable(std::string_view kind, std::string_view name, const std::string& file,
                  std::set<std::string, std::less<>>& failed, const ContentError& site,
                  const ContentError* from);
    // Takes back what its check cached and remembers the failure.
    void Failed(std::string_view kind, std::string_view name, const std::string& file,
                std::set<std::string, std::less<>>& failed, std::size_t mark, const ContentError& site,
                const ContentError* from);

    // Counts an object about to be made; false once the load has made kMaxObjects (said once).
    bool CountObject(const ContentError& site);
    // Whether one more template or asset may be loaded inside those loading now; else says so.
    bool WithinLoadDepth(std::string_view name, const ContentError& site);

    Content& content_;
    World& world_;
    std::vector<ContentError>& errors_;
    std::size_t objectsMade_ = 0;
    bool saidTooMany_ = false;
    // Templates whose check is under way, outermost first: a field may refer to one of them,
    // an entry may not contain one.
    std::vector<std::pair<std::string, std::shared_ptr<Template>>> loadingTemplates_;
    std::map<std::string, std::pair<DataAsset*, const TypeInfo*>, std::less<>> loadingAssets_;
    std::set<std::string, std::less<>> failedTemplates_;
    std::set<std::string, std::less<>> failedAssets_;
    // Cached during this load, in order; a template or asset that fails takes back what was
    // cached while it was checked, since those may point at it.
    std::vector<std::pair<bool, std::string>> cachedHere_;  // {is a template, name}
};

}  // namespace platform
