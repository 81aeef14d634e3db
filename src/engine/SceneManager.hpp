#pragma once
// Scenes by name. A load asked for during a frame happens after that frame, so the statements
// after the request still run.

#include <string>

namespace engine {

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static const std::string& ActiveScene();
};

} // namespace engine
