#pragma once
// A component's (or data asset's) type as content sees it: its name, its designer fields and
// its operations, each listed once in the class's Describe function:
//
//   static constexpr std::string_view kTypeName = "GameManager";
//   static void Describe(TypeBuilder<GameManager>& type) {
//       type.Field("debugMode", &GameManager::debugMode)
//           .Operation("Win", &GameManager::Win);
//   }
//
// The content loader reads fields through this table; delayed calls and content-wired events
// call operations by name through it; the inspector reads and writes the same fields.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/DataAsset.h"
#include "platform/content/FieldReaders.h"
#include "platform/core/Assert.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldValues.h"

namespace platform {

namespace detail {
template <class M>
concept Number = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;
template <class M>
struct NumberOfT {
    using type = M;
};
template <class E>
struct NumberOfT<std::vector<E>> {
    using type = E;
};
// The number type of a number field or of a list of numbers.
template <class M>
using NumberOf = typename NumberOfT<M>::type;
template <class M>
concept NumberOrNumbers = Number<NumberOf<M>>;
}  // namespace detail

// `target` below is always the object as a Component* or DataAsset* (converted to void*),
// never a pointer to the most-derived class.
struct FieldInfo {
    std::string name;
    std::string typeName;  // for messages and the inspector: "float", "list of Wall", ...
    std::function<bool(void* target, const nlohmann::json& value, ContentContext& context)> read;
    // The values content may give a number field (or each number of a list), when limited.
    std::optional<std::pair<double, double>> range;
    // The live value, and writing one (see FieldValues.h); `set` is empty for a read-only kind
    // and refuses a number outside the range.
    FieldKind kind = FieldKind::ReadOnly;
    std::vector<std::string> enumNames;  // an enum's names, in their table's order
    std::function<FieldValue(const void* target)> get;
    std::function<bool(void* target, const FieldValue& value)> set;
};

// Whether `value` lies in [min, max]; otherwise says so through the context. Numbers that came
// from outside are bounded where they are read, before any arithmetic or allocation sees them.
bool CheckFieldRange(double value, double min, double max, ContentContext& context);

struct OperationInfo {
    std::string name;
    std::string argumentType;                // empty for operations without an argument
    std::function<void(void* target)> call;  // without an argument (delayed calls, buttons)
    std::function<bool(void* target, const nlohmann::json& argument, ContentContext& context)> callWith;
    // Reads the argument once (content-wired events, at load) and returns the call that passes
    // it; an empty function when the argument cannot be read (the context says why).
    std::function<std::function<void(void* target)>(const nlohmann::json& argument, ContentContext& context)>
        bindArgument;
};

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;

    bool IsComponent() const { return static_cast<bool>(createComponent_); }
    // Its hooks change only what is drawn (fades, bone poses): a run that draws nothing leaves
    // its components out of the frame walks.
    bool drawingOnly() const { return drawingOnly_; }
    bool IsAsset() const { return static_cast<bool>(createAsset_); }
    std::unique_ptr<Component> CreateComponent() const { return createComponent_(); }
    std::unique_ptr<DataAsset> CreateAsset() const { return createAsset_(); }
    // Is `component` of this type or of a type derived from it?
    bool Matches(const Component& component) const { return isInstance_ && isInstance_(&component); }
    // Whether `component`, whose own type this is, is a T. Known after the first question per T,
    // so a look-up by a base class (every Wall, every Collider) costs a few comparisons per
    // component rather than a dynamic_cast.
    template <class T>
    bool Is(const Component& component) const {
        if constexpr (std::is_same_v<T, Component>)
            return true;
        static const char tag = 0;  // one per T
        for (const auto& [which, is] : kinds_) {
            if (which == &tag)
                return is;
        }
        const bool is = dynamic_cast<const T*>(&component) != nullptr;
        kinds_.emplace_back(&tag, is);
        return is;
    }

private:
    template <class T>
    friend class TypeBuilder;

    std::string name_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::function<std::unique_ptr<Component>()> createComponent_;
    std::function<std::unique_ptr<DataAsset>()> createAsset_;
    std::function<bool(const Component*)> isInstance_;
    bool drawingOnly_ = false;
    static constexpr std::size_t kKindsRoom = 16;
    mutable std::vector<std::pair<const void*, bool>> kinds_;  // by a tag per T: is one
};

template <class T>
class TypeBuilder {
public:
    // The answers to "is it a T" get their room now: the first question about a T in play then
    // allocates nothing.
    explicit TypeBuilder(TypeInfo& info) : info_(info) { info_.kinds_.reserve(TypeInfo::kKindsRoom); }

    // A number field (or a list of numbers) with the values it may take, inclusive: counts,
    // sizes, rates and times that content sets get a range, so that a value far outside any
    // design (a capacity of two billion, a rate of 1e30) is an error at load, not a fault later.
    template <class M>
    requires detail::NumberOrNumbers<M> TypeBuilder& Field(std::string_view name, M T::*member,
                                                           detail::NumberOf<M> min, detail::NumberOf<M> max) {
        PC_ASSERT(min <= max, "give TypeBuilder::Field's range as min, max with min <= max");
        const double low = static_cast<double>(min);
        const double high = static_cast<double>(max);
        FieldInfo field;
        field.name = std::string(name);
        field.typeName = FieldTypeName<M>();
        field.range = std::pair{low, high};
        field.read = [member, low, high](void* target, const nlohmann::json& value, ContentContext& context) {
            M read{};
            if (!ReadField(read, value, context))
                return false;
            if constexpr (std::is_arithmetic_v<M>) {
                if (!CheckFieldRange(static_cast<double>(read), low, high, context))
                    return false;
            } else {
                for (const auto& number : read) {
                    if (!CheckFieldRange(static_cast<double>(number), low, high, context))
                        return false;
                }
            }
            Cast(target)->*member = std::move(read);
            return true;
        };
        info_.fields_.push_back(std::move(field));
        AddLiveValue(info_.fields_.back(), member);
        if constexpr (std::is_arithmetic_v<M>) {
            info_.fields_.back().set = [member, low, high](void* target, const FieldValue& value) {
                const double* number = std::get_if<double>(&value);
                const std::int64_t* whole = std::get_if<std::int64_t>(&value);
                const double given = number ? *number : whole ? static_cast<double>(*whole) : low;
                if (given < low || given > high)
                    return false;
                return field_values::Set(Cast(target)->*member, value);
            };
        }
        return *this;
    }

    template <class M>
    TypeBuilder& Field(std::string_view name, M T::*member) {
        FieldInfo field;
        field.name = std::string(name);
        field.typeName = FieldTypeName<M>();
        field.read = [member](void* target, const nlohmann::json& value, ContentContext& context) {
            return ReadField(Cast(target)->*member, value, context);
        };
        AddLiveValue(field, member);
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    // Marks a component type whose hooks change nothing but what is drawn: nothing the game
    // plays by may read what they write.
    TypeBuilder& DrawingOnly() {
        info_.drawingOnly_ = true;
        return *this;
    }

    TypeBuilder& Operation(std::string_view name, void (T::*operation)()) {
        info_.operations_.push_back(OperationInfo{std::string(name), std::string(),
                                                  [operation](void* target) { (Cast(target)->*operation)(); },
                                                  nullptr, nullptr});
        return *this;
    }

    template <class A>
    TypeBuilder& Operation(std::string_view name, void (T::*operation)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.operations_.push_back(
            OperationInfo{std::string(name), FieldTypeName<Arg>(), nullptr,
                          [operation](void* target, const nlohmann::json& argument, ContentContext& context) {
                              Arg value{};
                              if (!ReadField(value, argument, context))
                                  return false;
                              (Cast(target)->*operation)(value);
                              return true;
                          },
                          [operation](const nlohmann::json& argument,
                                      ContentContext& context) -> std::function<void(void*)> {
                              // Shared, so that a reference read into it can still be linked.
                              auto value = std::make_shared<Arg>();
                              if (!ReadField(*value, argument, context))
                                  return {};
                              return [operation, value](void* target) { (Cast(target)->*operation)(*value); };
                          }});
        return *this;
    }

    // Inherit the fields and operations of a base class that has its own Describe.
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>, "Inherit<Base>() takes a base class of the type described");
        TypeBuilder<Base> base(info_);
        Base::Describe(base);
        return *this;
    }

    // Name, factory and fields of T; TypeOf<T>() calls it once.
    static void SetUp(TypeInfo& info);

private:
    // What tools read and write of a field: its kind, an enum's names, get and set.
    template <class M>
    static void AddLiveValue(FieldInfo& field, M T::*member) {
        constexpr FieldKind kind = field_values::KindOf<M>();
        field.kind = kind;
        field.enumNames = field_values::EnumNamesOf<M>();
        field.get = [member](const void* target) {
            return field_values::Get(Cast(const_cast<void*>(target))->*member);
        };
        if constexpr (kind != FieldKind::ReadOnly) {
            field.set = [member](void* target, const FieldValue& value) {
                return field_values::Set(Cast(target)->*member, value);
            };
        }
    }

    static T* Cast(void* target) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(target));
        } else {
            return static_cast<T*>(static_cast<DataAsset*>(target));
        }
    }

    TypeInfo& info_;
};

namespace detail {
template <class T>
concept Describable = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
};
template <class T>
concept Named = requires {
    T::kTypeName;
};
}  // namespace detail

template <class T>
void TypeBuilder<T>::SetUp(TypeInfo& info) {
    info.name_ = std::string(T::kTypeName);
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T>)
            info.createComponent_ = [] { return std::unique_ptr<Component>(new T()); };
        info.isInstance_ = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    } else {
        static_assert(std::is_base_of_v<DataAsset, T>,
                      "Only components and data assets have a content type.");
        info.createAsset_ = [] { return std::unique_ptr<DataAsset>(new T()); };
    }
    if constexpr (detail::Describable<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
}

// The one TypeInfo of class T, built on first use.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = [] {
        static_assert(
            detail::Named<T>,
            "Give the component a name for content: static constexpr std::string_view kTypeName = ...;");
        TypeInfo built;
        TypeBuilder<T>::SetUp(built);
        return built;
    }();
    return info;
}

}  // namespace platform
