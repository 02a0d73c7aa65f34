/*
 * Keeps built navigation meshes in two layers: a short list in memory, ordered by latest use, and
 * optionally one file per mesh in a folder. A caller hashes the build's inputs with KeyOf, asks
 * Find for that key and, after a miss, hands the new mesh to Store. Find tries memory before disk
 * and puts what it reads into memory. Entries are shared and const, so one that drops out of the
 * list lives on while a caller holds it.
 */
#include "platform/navigation/NavMeshCache.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavShape.h"

namespace platform {

namespace {

// Bump when the builder makes different meshes from the same shapes.
constexpr std::array<char, 8> kMagic = {'P', 'C', 'N', 'A', 'V', '0', '0', '2'};
constexpr std::size_t kMemoryEntries = 8;
constexpr std::uint32_t kMaxFileBytes = 64u << 20;

struct Hash {
    std::uint64_t value = 1469598103934665603ull;  // FNV-1a
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so padding inside T would enter the key too, and 0.0f and
    // -0.0f give different keys.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};

// Written to disk exactly as it lies in memory, so changing a field, its type or the order makes
// older files unreadable and calls for a new kMagic.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint64_t key = 0;
    std::int32_t polygons = 0;
    std::uint32_t size = 0;
};

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Order counts: the same shapes in another sequence give another key. A setting or shape field
// affects the key only if it is hashed here, so a new one that changes the mesh must be added.
std::uint64_t NavMeshCache::KeyOf(std::span<const NavShape> shapes, const NavBuildSettings& settings,
                                  std::span<const float> more) {
    Hash hash;
    // With the magic in the key, bumping it also changes the file names, so older files are no
    // longer looked up.
    hash.Bytes(kMagic.data(), kMagic.size());
    hash.Value(settings.walkable.bits);
    hash.Value(settings.obstacles.bits);
    for (float value : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope,
                        settings.cellSize, settings.cellHeight})
        hash.Value(value);
    for (const NavShape& shape : shapes) {
        hash.Value(shape.kind);
        hash.Value(shape.surface);
        hash.Value(shape.center);
        hash.Value(shape.halfAxes);
        hash.Value(shape.segmentA);
        hash.Value(shape.segmentB);
        hash.Value(shape.radius);
    }
    for (float value : more)
        hash.Value(value);
    return hash.value;
}

std::filesystem::path NavMeshCache::FileOf(std::uint64_t key) const {
    char name[32];
    // The key is padded to 16 hex digits: 255 gives 00000000000000ff.navmesh, 24 characters that
    // fit the buffer with their terminator.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return folder_ / name;
}

std::shared_ptr<const NavMeshCache::Entry> NavMeshCache::Find(std::uint64_t key) {
    for (auto it = memory_.begin(); it != memory_.end(); ++it) {
        if (it->first == key) {
            // Relinks the node at the front without copying it, marking the entry as the latest
            // used.
            memory_.splice(memory_.begin(), memory_, it);
            return memory_.front().second;
        }
    }
    if (folder_.empty())
        return nullptr;
    std::shared_ptr<const Entry> entry = ReadFile(key);
    if (entry)
        Remember(key, entry);
    return entry;
}

std::shared_ptr<const NavMeshCache::Entry> NavMeshCache::ReadFile(std::uint64_t key) const {
    const std::filesystem::path path = FileOf(key);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    Header header;
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    // The size is checked before it is used to allocate, so a damaged header cannot ask for more
    // than 64 MiB.
    if (!in || header.magic != kMagic || header.key != key || header.size == 0 ||
        header.size > kMaxFileBytes || header.polygons < 0) {
        Log::Warning("[navigation] " + path.string() + ": not a mesh kept for this scene; building it again");
        return nullptr;
    }
    auto entry = std::make_shared<Entry>();
    entry->polygons = header.polygons;
    entry->bytes.resize(header.size);
    in.read(reinterpret_cast<char*>(entry->bytes.data()), static_cast<std::streamsize>(header.size));
    // A short file fails the read; peek catches one with bytes left over after the mesh.
    if (!in || in.peek() != std::char_traits<char>::eof()) {
        Log::Warning("[navigation] " + path.string() +
                     ": a kept mesh of the wrong length; building it again");
        return nullptr;
    }
    return entry;
}

void NavMeshCache::Store(std::uint64_t key, Entry entry) {
    auto kept = std::make_shared<const Entry>(std::move(entry));
    // Memory comes first, so the mesh is available in this run even if writing it to disk fails.
    Remember(key, kept);
    if (folder_.empty())
        return;
    // Written aside and renamed, so that a run that stops halfway leaves no half a file.
    std::error_code error;
    // The error is not looked at here: without the folder the stream below fails to open, and that
    // is reported.
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path path = FileOf(key);
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header header;
        header.key = key;
        header.polygons = kept->polygons;
        header.size = static_cast<std::uint32_t>(kept->bytes.size());
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(kept->bytes.data()),
                  static_cast<std::streamsize>(header.size));
        if (!out) {
            Log::Warning("[navigation] " + path.string() + ": the mesh could not be kept on disk");
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    // The stream's scope has ended, so the file is closed before it is renamed over any earlier
    // one.
    std::filesystem::rename(temporary, path, error);
    if (error)
        Log::Warning("[navigation] " + path.string() +
                     ": the mesh could not be kept on disk: " + error.message());
}

void NavMeshCache::Remember(std::uint64_t key, std::shared_ptr<const Entry> entry) {
    // Removing the old entry first keeps each key in the list once, and storing a key again pushes
    // no other mesh out.
    std::erase_if(memory_, [key](const auto& kept) { return kept.first == key; });
    memory_.emplace_front(key, std::move(entry));
    if (memory_.size() > kMemoryEntries)
        memory_.pop_back();
}

}  // namespace platform
