/*
 * Turns scene, template and data asset files into staged objects and cached definitions, going on
 * past an error where it can. Scenes and templates are both built through BuildEntry, which
 * recurses into children and template copies, while field values are read through a FieldContext
 * that can load further files on the way. References to scene objects wait as links in a Scope
 * until Resolve, when the objects exist. Success is judged by comparing the size of errors_ before
 * and after, so a step that fails must add an error. A failed file takes with it whatever was
 * cached while it was loading.
 */
#include "platform/content/ContentLoader.h"

#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/content/ListItems.h"
#include "platform/content/Template.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
const std::vector<std::string>& ObjectKeys() {
    // Serves both the check for unknown keys and the text of its error message, so a new key must
    // be added here as well as read in BuildObject or ReadPose.
    static const std::vector<std::string> keys = {"name",     "tag",   "layer",      "active",  "position",
                                                  "rotation", "scale", "components", "children"};
    return keys;
}

const std::vector<std::string>& InstanceKeys() {
    // There is no "children" here, so a copy that tries to add objects gets an unknown key error.
    static const std::vector<std::string> keys = {"template", "name",     "tag",   "layer",     "active",
                                                  "position", "rotation", "scale", "components"};
    return keys;
}
}  // namespace

using namespace content_files;
using Staged = std::vector<std::unique_ptr<SceneObject>>;
namespace fs = std::filesystem;

// --- The loader -------------------------------------------------------------------------

class Content::Loader::FieldContext final : public ContentContext, public detail::ListItems {
public:
    // `site` must outlive the context.
    FieldContext(Loader& loader, const ContentError& site, Scope* scope)
        : loader_(loader), site_(site), scope_(scope) {}

    void Fail(std::string message) override { loader_.Error(Site(), std::move(message)); }

    void Link(std::string path, std::function<std::string(SceneObject&)> link) override {
        if (!scope_) {
            Fail("a data asset cannot refer to scene objects (" + Quoted(path) + ")");
            return;
        }
        // The site is copied into the link because the context and its list position are gone by
        // the time Resolve reports on it.
        scope_->links.push_back(PendingLink{std::move(path), std::move(link), Site()});
    }

    TemplateRef FindTemplate(std::string_view name) override {
        // Outside a list the site is passed as it is, which spares copying its strings on each
        // lookup. The last argument is false because a field only refers to the template and
        // places no copy, so a template may refer to itself.
        if (items_.empty())
            return loader_.LoadTemplate(name, &site_, false);
        const ContentError site = Site();
        return loader_.LoadTemplate(name, &site, false);
    }

    const DataAsset* FindAsset(std::string_view name, const TypeInfo& type) override {
        if (items_.empty())
            return loader_.LoadAsset(name, type, &site_);
        const ContentError site = Site();
        return loader_.LoadAsset(name, type, &site);
    }

    const LayerTable* layers() const override { return &loader_.content_.layers_; }

    void EnterItem(std::size_t index) override { items_.push_back(index); }
    void LeaveItem() override { items_.pop_back(); }

private:
    ContentError Site() const {
        ContentError site = site_;
        // Outermost index first: field "Grid.rows" with items_ {2, 0} becomes "Grid.rows[2][0]".
        for (std::size_t index : items_)
            site.field += "[" + std::to_string(index) + "]";
        return site;
    }

    Loader& loader_;
    const ContentError& site_;
    Scope* scope_;
    std::vector<std::size_t> items_;
};

// buildIndex must be a valid index into scenes_. A bad entry does not stop the others from being
// checked, and the staged objects are handed over only if this call added no error; errors from
// earlier work do not count against it.
std::optional<Staged> Content::Loader::BuildScene(int buildIndex) {
    const std::string& file = content_.scenes_[static_cast<std::size_t>(buildIndex)];
    const std::size_t errorsBefore = errors_.size();
    std::optional<json> document = ParseFile(content_.root_, file, errors_);
    if (!document)
        return std::nullopt;
    const ContentError site{file, "", "", ""};
    Staged staged;
    Scope scope;
    if (!document->is_object()) {
        Error(site, "expected {\"objects\": [...]}, got " + Quote(*document));
        return std::nullopt;
    }
    for (const auto& [key, value] : document->items()) {
        if (key != "objects")
            Error({file, "", key, ""}, "unknown key (a scene has only \"objects\")");
    }
    const auto objects = document->find("objects");
    if (objects == document->end() || !objects->is_array()) {
        Error({file, "", "objects", ""}, "expected an array of objects");
        return std::nullopt;
    }
    for (const json& entry : *objects) {
        if (SceneObject* root = BuildEntry(entry, nullptr, "", scope, file, "Object", staged))
            scope.roots.push_back(root);
    }
    // Links wait until the whole array is built, so an object may refer to one that comes later in
    // the file.
    Resolve(scope);
    if (errors_.size() != errorsBefore)
        return std::nullopt;
    return staged;
}

// Reports failure only through errors_: the result may be partial or empty, and LoadTemplate
// compares error counts to decide. The empty parent path makes paths inside a template start with
// its root's name.
Staged Content::Loader::BuildTemplate(const Template& what) {
    Staged staged;
    Scope scope;
    scope.isTemplate = true;
    if (SceneObject* root =
            BuildEntry(what.object_, nullptr, "", scope, what.file_, DefaultRootName(what.name_), staged))
        scope.roots.push_back(root);
    Resolve(scope);
    return staged;
}

// A template's own root object goes through here too, so it may itself be a copy of another
// template. Null means that nothing was built for the entry, and by then an error has been
// recorded.
SceneObject* Content::Loader::BuildEntry(const json& entry, SceneObject* parent,
                                         const std::string& parentPath, Scope& scope, const std::string& file,
                                         const std::string& defaultName, Staged& out) {
    if (!entry.is_object()) {
        Error({file, parentPath, "", ""}, "expected an object ({\"name\": ...}), got " + Quote(entry));
        return nullptr;
    }
    if (entry.contains("template"))
        return BuildInstance(entry, parent, parentPath, scope, file, out);
    return BuildObject(entry, parent, parentPath, scope, file, defaultName, out);
}

// Returns a usable name even for bad input, so that building goes on and later errors still have a
// path. The site uses the fallback because the entry's own name is what cannot be used.
std::string Content::Loader::ReadName(const json& entry, const std::string& fallback, const std::string& file,
                                      const std::string& parentPath) {
    const auto at = entry.find("name");
    if (at == entry.end())
        return fallback;
    const ContentError site{file, JoinPath(parentPath, fallback), "name", ""};
    if (!at->is_string()) {
        Error(site, "expected text in quotes, got " + Quote(*at));
        return fallback;
    }
    const std::string& name = at->get_ref<const std::string&>();
    if (name.empty() || name.find('/') != std::string::npos) {
        Error(site, "a name must not be empty nor hold a '/' (paths are made of names), got " + Quote(*at));
        return fallback;
    }
    return name;
}

SceneObject* Content::Loader::BuildObject(const json& entry, SceneObject* parent,
                                          const std::string& parentPath, Scope& scope,
                                          const std::string& file, const std::string& defaultName,
                                          Staged& out) {
    const std::string name = ReadName(entry, defaultName, file, parentPath);
    const std::string path = JoinPath(parentPath, name);
    if (!CountObject({file, path, parent ? "children" : "objects", ""}))
        return nullptr;
    for (const auto& [key, value] : entry.items()) {
        if (!Contains(ObjectKeys(), key))
            Error({file, path, key, ""}, "unknown key (an object has " + JoinNames(ObjectKeys(), ", ") + ")");
    }
    std::unique_ptr<SceneObject> owned = world_.CreateStaged(name);
    // The reference stays valid after owned is moved into out: the vector holds pointers, and
    // growing it during the recursion below moves those, not the objects.
    SceneObject& object = *owned;
    if (parent)
        object.SetParent(parent, false);
    out.push_back(std::move(owned));
    ReadPose(entry, object, file, path);
    if (const auto components = entry.find("components"); components != entry.end())
        ReadComponents(*components, object, scope, file, path);
    if (const auto children = entry.find("children"); children != entry.end()) {
        if (!children->is_array()) {
            Error({file, path, "children", ""}, "expected an array of objects, got " + Quote(*children));
        } else {
            // The result is ignored: a child that fails has its error recorded, and its siblings
            // are still checked.
            for (const json& child : *children)
                BuildEntry(child, &object, path, scope, file, "Object", out);
        }
    }
    return &object;
}

// Builds the template's object into the same out list, then lays the entry's name, pose and
// component changes over it. Two scopes are in play: links from the template's file go to a scope
// of their own and are resolved here, while links from the overrides go to the caller's scope and
// wait for its Resolve.
SceneObject* Content::Loader::BuildInstance(const json& entry, SceneObject* parent,
                                            const std::string& parentPath, Scope& scope,
                                            const std::string& file, Staged& out) {
    const json& nameValue = entry.at("template");
    const std::string templateName = nameValue.is_string() ? nameValue.get<std::string>() : std::string();
    // A name that is no template's (a NUL in it, say) must not reach the object's name either.
    const bool named = IsContentName(templateName);
    const std::string name =
        ReadName(entry, named ? DefaultRootName(templateName) : "Object", file, parentPath);
    const std::string path = JoinPath(parentPath, name);
    // Once the object limit has been reported, nothing more is built. The copy is not counted as
    // such; BuildObject counts the template's objects as it makes them.
    if (saidTooMany_)
        return nullptr;
    for (const auto& [key, value] : entry.items()) {
        if (!Contains(InstanceKeys(), key))
            Error({file, path, key, ""},
                  "unknown key (a template copy takes only " + JoinNames(InstanceKeys(), ", ") + ")");
    }
    const ContentError site{file, path, "template", ""};
    TemplateRef what;
    if (!nameValue.is_string()) {
        Error(site, "expected a template's name in quotes, got " + Quote(nameValue));
    } else {
        what = LoadTemplate(templateName, &site, true);
    }
    SceneObject* root = nullptr;
    if (what) {
        // The copy's own references are resolved among its own objects, before any rename.
        Scope inner;
        inner.isTemplate = true;
        // The parent is the real one, but the file and the empty path are the template's, so
        // errors in it read as they do when the template is checked alone.
        root = BuildEntry(what->object_, parent, "", inner, what->file_, DefaultRootName(what->name_), out);
        if (root == nullptr)
            return nullptr;  // the load made too many objects (a checked template has a root)
        inner.roots.push_back(root);
        // Paths in the template start with its root's name: "Crate/Lid" is found while the root is
        // still "Crate", and would not be after SetName("Box").
        Resolve(inner);
    } else {
        // Stands in for the copy, so that the overrides are still checked; the load fails anyway.
        if (!CountObject(site))
            return nullptr;
        std::unique_ptr<SceneObject> owned = world_.CreateStaged(name);
        root = owned.get();
        if (parent)
            root->SetParent(parent, false);
        out.push_back(std::move(owned));
    }
    // Without a "name" key the root keeps the name from the template's object, which can differ
    // from the local name: if templates/props/Crate.json says "name": "Box", the local is "Crate"
    // but the root is "Box". The paths below therefore use root->name().
    if (entry.contains("name"))
        root->SetName(name);
    // Comes after the build so that the copy's values replace the template's; keys the entry
    // leaves out keep them.
    ReadPose(entry, *root, file, JoinPath(parentPath, root->name()));
    if (const auto overrides = entry.find("components"); overrides != entry.end() && what)
        ReadOverrides(*overrides, *root, scope, file, JoinPath(parentPath, root->name()));
    return root;
}

// A copy's "components" change fields of components the template already has: each entry names
// the type, and "object" the path below the copy's root ("" or absent: the root itself). Values
// are read as the enclosing file's own, so references in them are paths of that file.
void Content::Loader::ReadOverrides(const json& list, SceneObject& root, Scope& scope,
                                    const std::string& file, const std::string& path) {
    if (!list.is_array()) {
        Error({file, path, "components", ""},
              "expected an array of changes ({\"type\": ..., \"object\": ..., FIELD: VALUE}), got " +
                  Quote(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const ContentError site{file, path, "components[" + std::to_string(i) + "]", ""};
        const json::const_iterator typeName = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeName == entry.end() || !typeName->is_string()) {
            Error(site, "expected {\"type\": \"ComponentName\", ...}, got " + Quote(entry));
            continue;
        }
        std::string objectPath;
        if (const auto at = entry.find("object"); at != entry.end()) {
            if (!at->is_string()) {
                Error(site, "expected \"object\" as a path in quotes, got " + Quote(*at));
                continue;
            }
            objectPath = at->get<std::string>();
        }
        SceneObject* object = root.FindDescendant(objectPath);
        if (!object) {
            Error(site, "the template has no object " + Quote(objectPath) + " below its root");
            continue;
        }
        const TypeInfo* type = content_.types_.Find(typeName->get_ref<const std::string&>());
        Component* component = nullptr;
        if (type) {
            // The first match is taken, so if the object has two components of the type, the
            // change goes to the earlier one.
            for (const auto& candidate : object->components()) {
                if (type->Matches(*candidate)) {
                    component = candidate.get();
                    break;
                }
            }
        }
        // An unknown type name ends here too, because component stays null; type is therefore not
        // null at ReadFields.
        if (!component) {
            Error(site, "the template's object " + Quote(object->name()) + " has no " + Quote(*typeName) +
                            " component to change");
            continue;
        }
        // Only the fields in the entry are read, over the values the template gave them. Their
        // links run at the enclosing scope's Resolve, after the template's own links have run.
        ReadFields(entry, *component, *type, scope, file,
                   objectPath.empty() ? path : JoinPath(path, objectPath), {"type", "object"});
    }
}

// Shared by new objects and template copies. The keys are optional, and a setter runs only once
// its value has been read and accepted, so an absent or faulty key leaves the object as it was.
void Content::Loader::ReadPose(const json& entry, SceneObject& object, const std::string& file,
                               const std::string& path) {
    if (const auto tag = entry.find("tag"); tag != entry.end()) {
        const ContentError site{file, path, "tag", ""};
        if (!tag->is_string()) {
            Error(site, "expected a tag's name in quotes, got " + Quote(*tag));
        } else if (!content_.IsKnownTag(tag->get_ref<const std::string&>())) {
            Error(site, "unknown tag " + Quote(*tag) + " (tags are listed in project.json)");
        } else {
            object.SetTag(tag->get<std::string>());
        }
    }
    if (const auto layer = entry.find("layer"); layer != entry.end()) {
        const ContentError site{file, path, "layer", ""};
        // A value that is not a string and an unknown name both come out negative, so the string
        // test must come first below to give the right message.
        const int index =
            layer->is_string() ? content_.layers_.IndexOf(layer->get_ref<const std::string&>()) : -1;
        if (!layer->is_string()) {
            Error(site, "expected a layer's name in quotes, got " + Quote(*layer));
        } else if (index < 0) {
            Error(site, "unknown layer " + Quote(*layer) + " (layers are named in project.json)");
        } else {
            object.SetLayer(index);
        }
    }
    if (const auto active = entry.find("active"); active != entry.end()) {
        bool value = true;
        const ContentError site{file, path, "active", ""};
        FieldContext context(*this, site, nullptr);
        if (ReadField(value, *active, context))
            object.SetActive(value);  // a staged object runs no hook
    }
    if (const auto position = entry.find("position"); position != entry.end()) {
        glm::vec3 value(0.0f);
        const ContentError site{file, path, "position", ""};
        FieldContext context(*this, site, nullptr);
        if (ReadField(value, *position, context))
            object.SetLocalPosition(value);
    }
    if (const auto rotation = entry.find("rotation"); rotation != entry.end()) {
        // This constructor takes w first, so the value is the identity rotation.
        glm::quat value(1.0f, 0.0f, 0.0f, 0.0f);
        const ContentError site{file, path, "rotation", ""};
        FieldContext context(*this, site, nullptr);
        if (ReadField(value, *rotation, context))
            object.SetLocalRotation(value);
    }
    if (const auto scale = entry.find("scale"); scale != entry.end()) {
        glm::vec3 value(1.0f);
        const ContentError site{file, path, "scale", ""};
        FieldContext context(*this, site, nullptr);
        if (ReadField(value, *scale, context))
            object.SetLocalScale(value);
    }
}

// An entry that fails its checks is skipped and the rest are still read. The component is added
// before its fields are read because the readers write straight into it; fields left out keep the
// values it was created with.
void Content::Loader::ReadComponents(const json& list, SceneObject& object, Scope& scope,
                                     const std::string& file, const std::string& path) {
    if (!list.is_array()) {
        Error({file, path, "components", ""}, "expected an array of components, got " + Quote(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const ContentError site{file, path, "components[" + std::to_string(i) + "]", ""};
        const json::const_iterator typeName = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeName == entry.end() || !typeName->is_string()) {
            Error(site, "expected {\"type\": \"ComponentName\", ...}, got " + Quote(entry));
            continue;
        }
        const TypeInfo* type = content_.types_.Find(typeName->get_ref<const std::string&>());
        if (!type) {
            Error(site, "unknown component type " + Quote(*typeName));
            continue;
        }
        if (!type->IsComponent()) {
            Error(site, Quote(*typeName) + " is not a component that content can add");
            continue;
        }
        Component* component = object.AddComponent(*type);  // staged: no hook runs
        ReadFields(entry, *component, *type, scope, file, path, {"type"});
    }
}

// Goes by the keys in the entry, not by the type's fields, so a missing field is no error.
// nlohmann::json keeps keys sorted, so fields are read in alphabetical order rather than in file
// order, and a reader cannot count on the order in which the file lists them.
void Content::Loader::ReadFields(const json& entry, Component& component, const TypeInfo& type, Scope& scope,
                                 const std::string& file, const std::string& path,
                                 std::initializer_list<std::string_view> skip) {
    for (const auto& [key, value] : entry.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end())
            continue;
        const ContentError fieldSite{file, path, type.name() + "." + key, ""};
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            std::vector<std::string> names;
            for (const FieldInfo& known : type.fields())
                names.push_back(known.name);
            Error(fieldSite, names.empty()
                                 ? "unknown field (" + type.name() + " has no fields)"
                                 : "unknown field (" + type.name() + " has " + JoinNames(names, ", ") + ")");
            continue;
        }
        ReadFieldValue(*field, &component, value, fieldSite, &scope);
    }
}

// The target must be an object of the type the field belongs to, as a void pointer carries no
// check. The callers here ignore the result and rely on the error count.
bool Content::Loader::ReadFieldValue(const FieldInfo& field, void* target, const json& value,
                                     const ContentError& site, Scope* scope) {
    FieldContext context(*this, site, scope);
    const std::size_t errorsBefore = errors_.size();
    const bool read = field.read(target, value, context);
    // A reader of the game's own that fails without saying why still fails the load.
    if (!read && errors_.size() == errorsBefore)
        Error(site, "cannot be read from " + Quote(value));
    return read;
}

// For "Door/Handle" the root is "Door" and "Handle" is looked up below it. The first root with
// that name decides: if the rest is not below it, a later root of the same name is not tried.
SceneObject* Content::Loader::Find(const Scope& scope, std::string_view path) const {
    const auto [rootName, rest] = SceneObject::SplitPath(path);
    for (SceneObject* root : scope.roots) {
        if (root->name() == rootName)
            return root->FindDescendant(rest);
    }
    return nullptr;
}

// A link returns an empty text on success, or else a phrase that reads on from the quoted path. It
// must not add links to this scope, as that would grow the vector being walked. Clearing the list
// keeps a link from running twice.
void Content::Loader::Resolve(Scope& scope) {
    for (PendingLink& pending : scope.links) {
        SceneObject* target = Find(scope, pending.path);
        if (!target) {
            std::string message = "no object at " + Quoted(pending.path);
            if (scope.isTemplate && !scope.roots.empty())
                message += " (in a template, paths start with its root, " +
                           Quoted(scope.roots.front()->name()) + ")";
            Error(pending.site, std::move(message));
            continue;
        }
        std::string problem = pending.link(*target);
        if (!problem.empty())
            Error(pending.site, Quoted(pending.path) + " " + problem);
    }
    scope.links.clear();
}

// cachedHere_ lists cached templates and assets in order, and mark is its length from when a load
// began: with mark 3 and five entries, entries 3 and 4 are dropped. They go because something
// loaded in the meantime may refer to the file that failed. They are not added to the failed
// names, so they can be loaded again.
void Content::Loader::Evict(std::size_t mark) {
    for (std::size_t i = mark; i < cachedHere_.size(); ++i) {
        const auto& [isTemplate, name] = cachedHere_[i];
        if (isTemplate) {
            content_.templates_.erase(name);
        } else {
            content_.assets_.erase(name);
            content_.assetTypes_.erase(name);
        }
    }
    cachedHere_.resize(mark);
}

// The from argument is the place that asks; when it is null, errors are reported at the template's
// own file. The contained flag says whether the caller will copy the objects or just hold a
// reference, which matters only while the template is still loading.
TemplateRef Content::Loader::LoadTemplate(std::string_view name, const ContentError* from, bool contained) {
    // The common case first: every copy of a template asks again for the templates it uses.
    if (const auto cached = content_.templates_.find(name); cached != content_.templates_.end())
        return cached->second;
    const std::string file = "templates/" + std::string(name) + ".json";
    const ContentError site = from ? *from : ContentError{file, "", "", ""};
    if (!IsContentName(name)) {
        Error(site, Quoted(name) + " is not a template name (a path under templates/ without \".json\")");
        return nullptr;
    }
    // loadingTemplates_ is a stack of the loads under way, outermost first. A reference gets the
    // unfinished template, but a copy of it would recurse without end. With {X, A, B} loading and
    // a copy of A asked for, i is 1 and the chain reads "A > B > A".
    for (std::size_t i = 0; i < loadingTemplates_.size(); ++i) {
        if (loadingTemplates_[i].first != name)
            continue;
        if (!contained)
            return loadingTemplates_[i].second;  // a reference to it, not a copy of it
        std::vector<std::string> chain;
        for (std::size_t j = i; j < loadingTemplates_.size(); ++j)
            chain.push_back(loadingTemplates_[j].first);
        chain.emplace_back(name);
        Error(site, "template " + Quoted(name) + " contains itself: " + JoinNames(chain, " > "));
        return nullptr;
    }
    // A name refused for depth is not marked as failed, since it may still load from a place that
    // is less deeply nested.
    if (!Loadable("template", name, file, failedTemplates_, site, from) || !WithinLoadDepth(name, site))
        return nullptr;

    // Both values are taken before parsing, so that errors of nested loads count against this
    // template and whatever they cached can be undone.
    const std::size_t errorsBefore = errors_.size();
    const std::size_t mark = cachedHere_.size();
    std::optional<json> document = ParseFile(content_.root_, file, errors_);
    if (document) {
        auto loaded = std::make_shared<Template>();
        loaded->name_ = std::string(name);
        loaded->file_ = file;
        loaded->object_ = std::move(*document);
        // Pushed before the build so that references back to this template are found in the stack.
        // object_ must be filled by then, and the pop has to follow whether or not the build finds
        // errors.
        loadingTemplates_.emplace_back(std::string(name), loaded);
        // Checked by building a staged copy that is then dropped.
        Staged check = BuildTemplate(*loaded);
        loadingTemplates_.pop_back();
        if (errors_.size() == errorsBefore) {
            content_.templates_.emplace(std::string(name), loaded);
            cachedHere_.emplace_back(true, std::string(name));
            return loaded;
        }
    }
    Failed("template", name, file, failedTemplates_, mark, site, from);
    return nullptr;
}

// Counts the checking copies of LoadTemplate as well: a template of 10 objects placed twice costs
// 30 when first loaded, 10 for the check and 20 for the copies. Copies multiply: if each level
// holds two copies of the one below, ten levels place the lowest 1024 times. The error is added
// once; later calls just return false.
bool Content::Loader::CountObject(const ContentError& site) {
    if (objectsMade_ < kMaxObjects) {
        ++objectsMade_;
        return true;
    }
    if (!saidTooMany_) {
        saidTooMany_ = true;
        Error(site, "the load makes more than " + std::to_string(kMaxObjects) +
                        " objects (do templates place several copies of templates that do the same?)");
    }
    return false;
}

// Templates and assets load one another by recursion, so this bounds the depth of the call stack.
// Both kinds count, but the chain in the message lists only the templates and the name asked for.
bool Content::Loader::WithinLoadDepth(std::string_view name, const ContentError& site) {
    if (loadingTemplates_.size() + loadingAssets_.size() < kMaxLoadDepth)
        return true;
    std::vector<std::string> chain;
    for (const auto& [loading, what] : loadingTemplates_)
        chain.push_back(loading);
    chain.emplace_back(name);
    Error(site, "templates and data assets are loaded inside one another more than " +
                    std::to_string(kMaxLoadDepth) + " files deep (" + JoinNames(chain, " > ") + ")");
    return false;
}

// A name that failed before is not read again: the place that asks gets a short error, and without
// such a place nothing is added, as the cause is already recorded. A missing file joins the failed
// names too, and a filesystem error counts as missing.
bool Content::Loader::Loadable(std::string_view kind, std::string_view name, const std::string& file,
                               std::set<std::string, std::less<>>& failed, const ContentError& site,
                               const ContentError* from) {
    if (failed.contains(name)) {
        if (from)
            Error(site, std::string(kind) + " " + Quoted(name) + " has errors (" + file + ")");
        return false;
    }
    std::error_code ignored;
    if (!fs::is_regular_file(content_.root_ / file, ignored)) {
        failed.emplace(name);
        Error(site, "no " + std::string(kind) + " " + Quoted(name) + " (" + file + " does not exist)");
        return false;
    }
    return true;
}

// The mark must be the length of cachedHere_ from before the load. The referring place gets an
// error of its own besides those in the file, which shows where the faulty file is used.
void Content::Loader::Failed(std::string_view kind, std::string_view name, const std::string& file,
                             std::set<std::string, std::less<>>& failed, std::size_t mark,
                             const ContentError& site, const ContentError* from) {
    Evict(mark);
    failed.emplace(name);
    if (from)
        Error(site, std::string(kind) + " " + Quoted(name) + " has errors (" + file + ")");
}

const DataAsset* Content::Loader::LoadAsset(std::string_view name, const TypeInfo& type,
                                            const ContentError* from) {
    // Types are compared by address, so the asset must be of exactly the type asked for; a derived
    // type does not pass. Cached, loading and new assets all go through this test.
    auto ofType = [&](const DataAsset* asset, const TypeInfo* made) -> const DataAsset* {
        if (made == &type)
            return asset;
        const ContentError site =
            from ? *from : ContentError{"data/" + std::string(name) + ".json", "", "type", ""};
        Error(site, "data asset " + Quoted(name) + " is a " + made->name() + ", expected a " + type.name());
        return nullptr;
    };
    // assets_ and assetTypes_ must hold the same names, or at() would throw here.
    if (const auto cached = content_.assets_.find(name); cached != content_.assets_.end())
        return ofType(cached->second.get(), content_.assetTypes_.at(cached->first));
    const std::string file = "data/" + std::string(name) + ".json";
    const ContentError site = from ? *from : ContentError{file, "", "type", ""};
    if (!IsContentName(name)) {
        Error(site, Quoted(name) + " is not a data asset name (a path under data/ without \".json\")");
        return nullptr;
    }
    // Assets may refer to each other in a circle. The inner request gets the address of an asset
    // still being read, so a field reader may keep the pointer but must not rely on the contents
    // yet.
    if (const auto loading = loadingAssets_.find(name); loading != loadingAssets_.end())
        return ofType(loading->second.first, loading->second.second);
    if (!Loadable("data asset", name, file, failedAssets_, site, from) || !WithinLoadDepth(name, site))
        return nullptr;

    const std::size_t errorsBefore = errors_.size();
    const std::size_t mark = cachedHere_.size();
    std::unique_ptr<DataAsset> asset;
    const TypeInfo* made = nullptr;
    if (std::optional<json> document = ParseFile(content_.root_, file, errors_)) {
        const json::const_iterator typeName =
            document->is_object() ? document->find("type") : document->end();
        if (!document->is_object()) {
            Error({file, "", "", ""}, "expected {\"type\": \"AssetType\", ...}, got " + Quote(*document));
        } else if (typeName == document->end() || !typeName->is_string()) {
            Error({file, "", "type", ""}, "expected the asset's type name in quotes");
        } else if (made = content_.types_.Find(typeName->get_ref<const std::string&>());
                   !made || !made->IsAsset()) {
            Error({file, "", "type", ""}, "unknown data asset type " + Quote(*typeName));
        } else {
            asset = made->CreateAsset();
            asset->assetName_ = std::string(name);
            // Registered before its fields are read, so that a reference back to it ends at the
            // lookup above and does not load the file again.
            loadingAssets_.emplace(std::string(name), std::pair{asset.get(), made});
            for (const auto& [key, value] : document->items()) {
                if (key == "type")
                    continue;
                const ContentError fieldSite{file, "", key, ""};
                if (const FieldInfo* field = made->FindField(key)) {
                    ReadFieldValue(*field, asset.get(), value, fieldSite, nullptr);
                } else {
                    Error(fieldSite, "unknown field of " + made->name());
                }
            }
            // Has to happen after failed fields as well, before the asset is destroyed, or the map
            // would keep a dangling pointer.
            loadingAssets_.erase(loadingAssets_.find(name));
        }
    }
    if (errors_.size() != errorsBefore || !asset) {
        Failed("data asset", name, file, failedAssets_, mark, site, from);
        return nullptr;
    }
    // Taken before the move, which leaves asset null; the object itself stays at the same address.
    const DataAsset* kept = asset.get();
    content_.assets_.emplace(std::string(name), std::move(asset));
    content_.assetTypes_.emplace(std::string(name), made);
    cachedHere_.emplace_back(false, std::string(name));
    // If the type is not the one asked for, the asset has still been cached and is not marked as
    // failed: the mismatch is an error of the request, not of the asset.
    return ofType(kept, made);
}

}  // namespace platform
