#pragma once
// What the game asks of the page around it (src/backend/web/WebPage.js): the browser's
// storage, its tabs, its share sheet and clipboard, and the page's loading promise.

#include <string>
#include <string_view>

namespace backend::web {

// Resolves window.glimmerfizz.ready: the first frame is on the canvas.
void AnnounceFirstFrame();
// Opens the address in a new tab; false (logged by the page) when the browser refuses.
bool OpenUrl(std::string_view url);
// Hands the text (and the subject, as its title) to the browser's share sheet
// (navigator.share); false when the browser has none.
bool ShareSheet(std::string_view subject, std::string_view text);
// Puts the text on the clipboard; false (logged by the page) when the browser offers none.
bool CopyToClipboard(std::string_view text);

// ---- The canvas.
// What the page's address asks the canvas to be drawn with (?renderer=software or webgl).
enum class AskedRenderer { Either, Software, WebGl };
AskedRenderer RendererAsked();
// The name of the renderer a WebGL canvas here draws with, as the browser gives it (its
// unmasked name where the browser tells it, such as "ANGLE (Google, Vulkan 1.3.0 (SwiftShader
// Device ...))"); "" when the browser has no WebGL.
std::string WebGlRenderer();
// Tells the page which one the canvas is drawn with ("software" or "webgl").
void AnnounceRenderer(std::string_view name);

// ---- The preference store's file, kept in the browser's storage (WebStorage.cpp).
// "/persist/prefs.sqlite", or "" when the page asked for a fresh store (?prefs=fresh): then the
// game keeps its settings in memory and leaves the player's own untouched.
std::string StorePath();
// Whether the browser's storage takes writes now (it does not in some private modes, or full).
bool StorageWorks();
// Keeps the bytes of the store file at path in the browser's storage, before returning; false
// when the browser refused them (quota full, storage switched off).
bool Persist(const std::string& path, std::string_view bytes);

} // namespace backend::web
