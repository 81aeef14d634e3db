/*
 * Holds a process-wide map from sprite id to a sharper bitmap, plus a counter that shows when it
 * changed. Replace and Clear advance the counter but Forget does not, so a caller comparing
 * Generation values learns of new or wiped entries, not of single removals. Before the first
 * Replace, lookups return null.
 */
#include "engine/SpriteDetail.hpp"

#include <unordered_map>

namespace engine {

struct SpriteDetail::Table {
    std::unordered_map<uint64_t, std::shared_ptr<const Bitmap>> sharper;
};

void SpriteDetail::Replace(uint64_t spriteId, std::shared_ptr<const Bitmap> sharper) {
    // Built on first use, never freed: no start-up or shut-down order to get wrong.
    if (!table) table = new Table();
    table->sharper[spriteId] = std::move(sharper);
    ++generation;
}

void SpriteDetail::Forget(uint64_t spriteId) {
    if (table) table->sharper.erase(spriteId);
}

const Bitmap* SpriteDetail::Find(uint64_t spriteId) {
    if (!table) return nullptr;
    auto it = table->sharper.find(spriteId);
    // The raw pointer does not keep the bitmap alive; FindShared does.
    return it == table->sharper.end() ? nullptr : it->second.get();
}

std::shared_ptr<const Bitmap> SpriteDetail::FindShared(uint64_t spriteId) {
    if (!table) return nullptr;
    auto it = table->sharper.find(spriteId);
    return it == table->sharper.end() ? nullptr : it->second;
}

uint64_t SpriteDetail::Generation() {
    return generation;
}

void SpriteDetail::Clear() {
    if (table) table->sharper.clear();
    ++generation;
}

} // namespace engine
