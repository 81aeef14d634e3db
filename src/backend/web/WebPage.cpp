/*
 * Carries calls from C++ to the page's JavaScript functions: text goes out as C strings, file
 * bytes as pointer and length, and integer answers come back as booleans, an enum or a string.
 * Nothing is remembered here, so each query asks the page anew.
 */
#include "backend/web/WebPage.hpp"

extern "C" {
// Defined in WebPage.js.
void gf_page_first_frame();
int gf_page_open_url(const char* url);
int gf_page_share_sheet(const char* subject, const char* text);
int gf_page_copy(const char* text);
int gf_page_fresh_store();
int gf_page_renderer_asked();
int gf_page_webgl_renderer(char* name, int size);
void gf_page_renderer_taken(const char* name);
int gf_storage_works();
int gf_storage_persist(const char* path, const char* bytes, int length);
}

namespace backend::web {

void AnnounceFirstFrame() {
    gf_page_first_frame();
}

bool OpenUrl(std::string_view url) {
    // A string_view need not end in a null, so a temporary string supplies one; it lives until the
    // call has returned.
    return gf_page_open_url(std::string(url).c_str()) != 0;
}

bool ShareSheet(std::string_view subject, std::string_view text) {
    return gf_page_share_sheet(std::string(subject).c_str(), std::string(text).c_str()) != 0;
}

bool CopyToClipboard(std::string_view text) {
    return gf_page_copy(std::string(text).c_str()) != 0;
}

AskedRenderer RendererAsked() {
    switch (gf_page_renderer_asked()) {
    case 1:
        return AskedRenderer::Software;
    case 2:
        return AskedRenderer::WebGl;
    // Any other answer, 0 included, leaves the choice of renderer open.
    default:
        return AskedRenderer::Either;
    }
}

std::string WebGlRenderer() {
    char name[256] = {};
    if (gf_page_webgl_renderer(name, int(sizeof name)) == 0) return {};
    return name;
}

void AnnounceRenderer(std::string_view name) {
    gf_page_renderer_taken(std::string(name).c_str());
}

std::string StorePath() {
    return gf_page_fresh_store() != 0 ? std::string() : std::string("/persist/prefs.sqlite");
}

bool StorageWorks() {
    return gf_storage_works() != 0;
}

bool Persist(const std::string& path, std::string_view bytes) {
    // The length is passed because a SQLite file contains zero bytes, which would cut a C string
    // short.
    return gf_storage_persist(path.c_str(), bytes.data(), int(bytes.size())) != 0;
}

} // namespace backend::web
