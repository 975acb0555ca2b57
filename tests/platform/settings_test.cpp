// The GLYM_ environment settings.
#include "platform/host/session/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Env = std::map<std::string, std::string>;

// Runs readSettings on a map in place of the real environment. A missing name gives nullptr, as
// getenv does, and the pointers for found names stay valid because env outlives the call. On
// success error is left untouched.
bool read(const Env& env, host::Settings* settings, std::string* error) {
    const host::Failure failed = host::readSettings(
        [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        settings);
    if (failed) *error = failed->message();
    return !failed;
}

TEST(Settings, DefaultsAndAcceptedValues) {
    host::Settings s;
    std::string error;
    ASSERT_TRUE(read({}, &s, &error));
    EXPECT_EQ(s.video, host::VideoSetting::window);
    EXPECT_EQ(s.adapter, host::AdapterKind::vga);
    EXPECT_TRUE(s.keysPath.empty());
    EXPECT_TRUE(s.screenPath.empty());

    const struct {
        const char* value;
        host::AdapterKind kind;
    } adapters[] = {{"vga", host::AdapterKind::vga},
                    {"vga-mono", host::AdapterKind::vgaMono},
                    {"ega", host::AdapterKind::ega},
                    {"ega-mono", host::AdapterKind::egaMono},
                    {"none", host::AdapterKind::none}};
    // The same s is read into again each time, so every value has to overwrite the one before it.
    for (auto a : adapters) {
        ASSERT_TRUE(read({{"GLYM_ADAPTER", a.value}}, &s, &error)) << error;
        EXPECT_EQ(s.adapter, a.kind) << a.value;
    }
    ASSERT_TRUE(
        read({{"GLYM_VIDEO", "headless"}, {"GLYM_KEYS", "k.txt"}, {"GLYM_SCREEN", "out.png"}}, &s,
             &error));
    EXPECT_EQ(s.video, host::VideoSetting::headless);
    EXPECT_EQ(s.keysPath, "k.txt");
    EXPECT_EQ(s.screenPath, "out.png");
    // s still holds headless from the read above, so this passes only if the value window is
    // really stored and not just taken for the default.
    ASSERT_TRUE(read({{"GLYM_VIDEO", "window"}}, &s, &error));
    EXPECT_EQ(s.video, host::VideoSetting::window);
}

// A refused value must be reported with enough to correct it: the setting's name, the value given
// and the choices. The "VGA" case shows that values are compared with regard to case, since "vga"
// is accepted.
TEST(Settings, UnknownValuesNameTheSettingValueAndChoices) {
    const struct {
        Env env;
        std::vector<std::string> mentions;
    } cases[] = {
        {{{"GLYM_VIDEO", "foo"}}, {"GLYM_VIDEO", "foo", "window", "headless"}},
        {{{"GLYM_ADAPTER", "cga"}}, {"GLYM_ADAPTER", "cga", "vga", "vga-mono", "ega-mono", "none"}},
        {{{"GLYM_ADAPTER", "VGA"}}, {"GLYM_ADAPTER", "VGA"}},
    };
    for (const auto& c : cases) {
        host::Settings s;
        std::string error;
        EXPECT_FALSE(read(c.env, &s, &error));
        for (const auto& word : c.mentions) EXPECT_NE(error.find(word), std::string::npos) << error;
    }
}

}  // namespace
