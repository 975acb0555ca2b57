/*
 * Turns the text of environment variables into a Settings value. Two variables are matched against
 * fixed name tables by one shared template; the other three are paths, taken unchecked. The
 * variables are read through the caller's `lookup`, and the first refused value ends the reading.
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
Failure choose(const char* variable, const char* text, const Choice<Value> (&choices)[count],
               Value* value) {
    if (!text || !*text) return std::nullopt;
    // The match is exact and case-sensitive: "vga" is accepted, "VGA" is an error.
    for (const auto& choice : choices) {
        if (std::strcmp(choice.name, text) == 0) {
            *value = choice.value;
            return std::nullopt;
        }
    }
    Error error{std::string(variable) + "=" + text + " is not a valid setting", "", ""};
    error.what += "; accepted values: ";
    // Listed from the table itself, so a new choice also appears in the message.
    for (size_t i = 0; i < count; ++i) {
        if (i) error.what += ", ";
        error.what += choices[i].name;
    }
    return error;
}

}  // namespace

Failure readSettings(const std::function<const char*(const char*)>& lookup, Settings* settings) {
    // Filled apart from `*settings`, which stays untouched when a value is refused.
    Settings read;
    if (Failure failed = choose("GLYM_VIDEO", lookup("GLYM_VIDEO"), videoChoices, &read.video))
        return failed;
    if (Failure failed =
            choose("GLYM_ADAPTER", lookup("GLYM_ADAPTER"), adapterChoices, &read.adapter))
        return failed;
    // A std::string must not be assigned a null pointer, hence the test.
    if (const char* keys = lookup("GLYM_KEYS")) read.keysPath = keys;
    if (const char* screen = lookup("GLYM_SCREEN")) read.screenPath = screen;
    if (const char* fonts = lookup("GLYM_ROM_FONTS")) read.romFontsPath = fonts;
    *settings = std::move(read);
    return std::nullopt;
}

}  // namespace host
