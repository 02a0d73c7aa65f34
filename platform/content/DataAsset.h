#pragma once
// Shared, read-only records owned by the content (level tables, palettes). A data asset class
// derives from DataAsset, names itself with kTypeName and lists its fields in Describe, as a
// component does. Content files refer to one by its path under content/data without ".json".

#include <string>

namespace platform {

class DataAsset {
public:
    DataAsset() = default;
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;
    virtual ~DataAsset() = default;

    const std::string& assetName() const { return assetName_; }

private:
    friend class Content;
    std::string assetName_;
};

// A field that refers to a data asset of type T.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(const T* asset) : asset_(asset) {}
    const T* get() const { return asset_; }
    const T* operator->() const { return asset_; }
    explicit operator bool() const { return asset_ != nullptr; }

private:
    const T* asset_ = nullptr;
};

}  // namespace platform
