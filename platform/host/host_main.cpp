// Host start-up: the GLYM_ settings, the emulated adapter, the key script and
// the exit hooks, then the program itself.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/adapter.h"
#include "platform/host/frontend.h"
#include "platform/host/key_script.h"
#include "platform/host/linux_console.h"
#include "platform/host/rom_fonts.h"
#include "platform/host/session.h"
#include "platform/host/settings.h"
#include "platform/program.h"

namespace {

constexpr int settingsErrorStatus = 2;

}  // namespace

int main(int argc, char** argv) {
    const bool loader = programKind == ProgramKind::loader;
    const char* name = loader ? "glymload" : "glymora";

    host::Settings settings;
    std::string error;
    if (!host::readSettings([](const char* variable) { return std::getenv(variable); }, &settings,
                            &error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return settingsErrorStatus;
    }
    if (!settings.romFontsPath.empty() && !host::loadRomFontsFile(settings.romFontsPath, &error)) {
        std::fprintf(stderr, "%s: GLYM_ROM_FONTS: %s\n", name, error.c_str());
        return settingsErrorStatus;
    }
    std::vector<uint8_t> script;
    if (!settings.keysPath.empty() && !host::loadKeyScript(settings.keysPath, &script, &error)) {
        std::fprintf(stderr, "%s: GLYM_KEYS: %s\n", name, error.c_str());
        return settingsErrorStatus;
    }

    host::SessionConfig config;
    config.headless = settings.video == host::VideoSetting::headless;
    config.loader = loader;
    config.programName = name;
    config.screenPath = settings.screenPath;
    const char* title = loader ? "GLYMLOAD" : "GLYMORA";
    config.openWindow = [title] { return host::openSdlWindow(title); };
    if (loader) {
        config.stdoutIsConsole = host::stdoutIsVirtualConsole;
        config.clearConsole = host::clearVirtualConsole;
        config.loadConsoleFont = host::loadVirtualConsoleFont;
    }
    host::configureSession(std::move(config));
    host::resetAdapter(settings.adapter);
    host::pushKeys(script);
    host::installExitHooks();

    int status = programMain(argc, argv);
    // The loader's text screen stays up until the user has seen it.
    if (loader && host::displayRoute() == host::DisplayRoute::window) host::waitForKeyOrClose();
    return status;
}
