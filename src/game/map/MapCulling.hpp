#pragma once
// Keeps only the map pieces near the camera's view active, so the hundreds of buttons, path
// tiles and backdrops off screen cost nothing to draw, scan or press.

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"

#include <vector>

namespace game {

class MapCulling : public engine::Component {
public:
    // World units kept active beyond the view's top and bottom edges: more than the map moves
    // in one frame of a fast fling.
    float margin = 2.5f;

    // `obj` spans world heights bottom..top.
    void Add(engine::GameObject* obj, float bottom, float top);
    // Brings every piece's state up to date with the main camera's view.
    void Refresh();
    size_t ActiveCount() const;

    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::GameObject> obj;
        float bottom, top;
        bool active;
    };
    std::vector<Piece> pieces_;
};

} // namespace game
