/*
 * Chooses a scale for the canvas on its own object and reapplies it every frame through setters
 * that skip unchanged values. OnEnable finds the canvas and must run before Handle can do
 * anything; Handle then takes the world or the screen path, and OnDisable resets both values.
 */
#include "game/screen/DpCanvasScaler.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"

namespace game {

namespace {

// Checks every ancestor, not just the direct parent, since plain objects may lie between two
// canvases. Nested canvases are left alone by Handle.
bool IsRootCanvas(const engine::Canvas& canvas) {
    for (const engine::Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Canvas>()) return false;
    return true;
}

} // namespace

void DpCanvasScaler::OnEnable() {
    m_Canvas = GetComponent<engine::Canvas>();
    // Start from what the canvas holds, so the first real value is always written.
    if (m_Canvas) {
        m_PrevScaleFactor = m_Canvas->scaleFactor;
        m_PrevReferencePixelsPerUnit = m_Canvas->referencePixelsPerUnit;
    }
    Handle();
}

void DpCanvasScaler::Update() {
    Handle();
}

void DpCanvasScaler::Handle() {
    if (!m_Canvas || !IsRootCanvas(*m_Canvas)) return;
    if (m_Canvas->worldSpace)
        HandleWorldCanvas();
    else
        HandleConstantPhysicalSize();
}

void DpCanvasScaler::HandleWorldCanvas() {
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void DpCanvasScaler::HandleConstantPhysicalSize() {
    float dpi = engine::Screen::dpi;
    // A density of 0 counts as unknown. The default fallback of 96 gives a scale of 0.6, while a
    // 320 dpi screen gives 2.
    if (dpi == 0) dpi = m_FallbackScreenDPI;
    SetScaleFactor(dpi / 160);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * 160 / m_DefaultSpriteDPI);
}

void DpCanvasScaler::OnDisable() {
    // Scale factor 0 hands the canvas back to its own scaling from the reference resolution.
    SetScaleFactor(0);
    SetReferencePixelsPerUnit(100);
}

void DpCanvasScaler::SetScaleFactor(float scaleFactor) {
    // Exact comparison is enough, because unchanged inputs give the identical float again.
    if (scaleFactor == m_PrevScaleFactor) return;
    if (m_Canvas) {
        m_Canvas->scaleFactor = scaleFactor;
        ++writes_;
    }
    m_PrevScaleFactor = scaleFactor;
}

void DpCanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit) {
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit) return;
    if (m_Canvas) {
        m_Canvas->referencePixelsPerUnit = referencePixelsPerUnit;
        ++writes_;
    }
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

} // namespace game
