// The engine is a library any game could use: it knows the game only by what the game gives it
// at start. No file below src/engine names this game, its package identifier or its settings.

#include "game/product/Product.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

TEST(EngineNamesNoGame, NoEngineFileNamesTheProductItsIdentifierOrItsSettings) {
    const engine::AppIdentity& identity = game::Product::Identity();
    std::vector<std::string> words = {Lower(std::string(identity.productName)),
                                      Lower(std::string(identity.identifier)),
                                      Lower(std::string(identity.cacheFolder))};
    for (const engine::SettingDefault& setting : game::Product::Settings())
        words.push_back(Lower(std::string(setting.key)));
    size_t files = 0;
    const std::filesystem::path engineDir = std::filesystem::path(GF_SOURCE_DIR) / "src/engine";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engineDir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string text = Lower(test::ReadFile(entry.path().string()));
        for (const std::string& word : words)
            EXPECT_EQ(text.find(word), std::string::npos)
                << entry.path().lexically_relative(GF_SOURCE_DIR).string() << " names \"" << word
                << "\"";
    }
    EXPECT_GT(files, 20u) << "no engine sources found in " << engineDir;
}
