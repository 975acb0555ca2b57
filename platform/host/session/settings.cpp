/*
 * Matches the two word settings against tables of accepted names and takes the three paths as they
 * come, without checking that such files exist. The values gather in a local Settings, handed over
 * only after both word settings have passed.
 */
#include "platform/host/session/settings.h"

#include <cstring>
#include <string_view>

namespace host {

namespace {

template <typename Value>
struct Choice {
    const char* name;
    Value value;
};

// Table order is also the order of the names in the error message: "window, headless".
constexpr Choice<VideoSetting> videoChoices[] = {
    {"window", VideoSetting::window},
    {"headless", VideoSetting::headless},
};

constexpr Choice<AdapterKind> adapterChoices[] = {
    {"vga", AdapterKind::vga},   {"vga-mono", AdapterKind::vgaMono},
    {"ega", AdapterKind::ega},   {"ega-mono", AdapterKind::egaMono},
    {"none", AdapterKind::none},
};

// An unset or empty variable keeps the default.
template <typename Value, size_t count>
bool choose(const char* variable, const char* text, const Choice<Value> (&choices)[count],
            Value* value, std::string* error) {
    if (!text || !*text) return true;
    for (const auto& choice : choices) {
        // The match is exact, case included: "vga" is accepted, "VGA" is an error.
        if (std::strcmp(choice.name, text) == 0) {
            *value = choice.value;
            return true;
        }
    }
    *error = std::string(variable) + "=" + text + " is not a valid setting; accepted values: ";
    for (size_t i = 0; i < count; ++i) {
        if (i) *error += ", ";
        *error += choices[i].name;
    }
    return false;
}

}  // namespace

bool readSettings(const std::function<const char*(const char*)>& lookup, Settings* settings,
                  std::string* error) {
    Settings read;
    // The || stops at the first bad value, so with both wrong the message names only GLYM_VIDEO.
    if (!choose("GLYM_VIDEO", lookup("GLYM_VIDEO"), videoChoices, &read.video, error) ||
        !choose("GLYM_ADAPTER", lookup("GLYM_ADAPTER"), adapterChoices, &read.adapter, error))
        return false;
    // A std::string must not be assigned a null pointer, hence the test for an unset variable.
    if (const char* keys = lookup("GLYM_KEYS")) read.keysPath = keys;
    if (const char* screen = lookup("GLYM_SCREEN")) read.screenPath = screen;
    if (const char* fonts = lookup("GLYM_ROM_FONTS")) read.romFontsPath = fonts;
    *settings = std::move(read);
    return true;
}

}  // namespace host
