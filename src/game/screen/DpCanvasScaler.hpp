#pragma once
// Sizes a canvas in density-independent units: one canvas unit is 1/160 inch on any screen.
// Writes to the canvas only when a value changes, since it runs every frame.

#include "engine/Component.hpp"

namespace engine {
class Canvas;
}

namespace game {

class DpCanvasScaler : public engine::Component {
public:
    float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void setReferencePixelsPerUnit(float v) { m_ReferencePixelsPerUnit = v; }
    float fallbackScreenDPI() const { return m_FallbackScreenDPI; }
    void setFallbackScreenDPI(float v) { m_FallbackScreenDPI = v; }
    float defaultSpriteDPI() const { return m_DefaultSpriteDPI; }
    void setDefaultSpriteDPI(float v) { m_DefaultSpriteDPI = v; }
    float dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
    void setDynamicPixelsPerUnit(float v) { m_DynamicPixelsPerUnit = v; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPhysicalSize();

    // How many times a value was written to the canvas (for checks of the on-change rule).
    int writes() const { return writes_; }

protected:
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

    float m_ReferencePixelsPerUnit = 100;
    float m_FallbackScreenDPI = 96;
    float m_DefaultSpriteDPI = 96;
    float m_DynamicPixelsPerUnit = 1;
    engine::Canvas* m_Canvas = nullptr;
    float m_PrevScaleFactor = 1;
    float m_PrevReferencePixelsPerUnit = 100;

private:
    int writes_ = 0;
};

} // namespace game
