#pragma once
// A short notice at the bottom of any screen that fades after two seconds ("Copied — paste
// it to a friend" when a share lands on the clipboard). A new notice replaces the old one.

#include <string>

namespace scenes {

void ShowNotice(const std::string& text);

} // namespace scenes
