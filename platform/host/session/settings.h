// The GLYM_ environment settings of the host programs.
#pragma once

#include <functional>
#include <string>

#include "platform/host/adapter/adapter.h"
#include "platform/host/error.h"

namespace host {

enum class VideoSetting : uint8_t { window, headless };

struct Settings {
    VideoSetting video = VideoSetting::window;
    AdapterKind adapter = AdapterKind::vga;
    std::string keysPath;      // GLYM_KEYS, empty when unset
    std::string screenPath;    // GLYM_SCREEN, empty when unset
    std::string romFontsPath;  // GLYM_ROM_FONTS, empty when unset
};

// Reads the settings through `lookup` (getenv in the programs; null for an
// unset variable). An unknown value is an error naming the setting, the
// value and the accepted values.
Failure readSettings(const std::function<const char*(const char*)>& lookup, Settings* settings);

}  // namespace host
