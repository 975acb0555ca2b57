// Host start-up: the GLYM_ settings, the emulated adapter, the key script and
// the exit hooks, then the program itself.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/frontend.h"
#include "platform/host/adapter/rom_fonts.h"
#include "platform/host/files/foreign_font.h"
#include "platform/host/linux_console/linux_console.h"
#include "platform/host/session/key_script.h"
#include "platform/host/session/outline_question.h"
#include "platform/host/session/session.h"
#include "platform/host/session/settings.h"
#include "platform/program.h"

namespace {

// Exit status when a setting, the ROM font file or the key script can't be used; main returns it
// before the session is configured.
constexpr int settingsErrorStatus = 2;

#ifndef GLYM_VERSION
#define GLYM_VERSION "unknown"
#endif

// --help and --version, as the only argument; true when one was answered.
bool answeredOption(int argc, char** argv, const char* name) {
    // An option counts only when it stands alone: with a further argument, --help goes on to
    // programMain like any other argument.
    if (argc != 2) return false;
    const std::string option = argv[1];
    if (option == "--help") {
        std::fputs(programHelp, stdout);
        return true;
    }
    if (option == "--version") {
        std::printf(
            "%s (Glymora) %s\nLicence GPL-2.0-or-later: free to change and share; "
            "no warranty.\n",
            name, GLYM_VERSION);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool loader = programKind == ProgramKind::loader;
    const char* name = loader ? "glymload" : "glymora";
    if (answeredOption(argc, argv, name)) return 0;

    host::Settings settings;
    if (host::Failure failed = host::readSettings(
            [](const char* variable) { return std::getenv(variable); }, &settings)) {
        std::fprintf(stderr, "%s: %s\n", name, failed->message().c_str());
        return settingsErrorStatus;
    }
    if (!settings.romFontsPath.empty()) {
        if (host::Failure failed = host::loadRomFontsFile(settings.romFontsPath)) {
            std::fprintf(stderr, "%s: GLYM_ROM_FONTS: %s\n", name, failed->message().c_str());
            return settingsErrorStatus;
        }
    }
    std::vector<uint8_t> script;
    if (!settings.keysPath.empty()) {
        if (host::Failure failed = host::loadKeyScript(settings.keysPath, &script)) {
            std::fprintf(stderr, "%s: GLYM_KEYS: %s\n", name, failed->message().c_str());
            return settingsErrorStatus;
        }
    }

    host::SessionConfig config;
    config.headless = settings.video == host::VideoSetting::headless;
    config.loader = loader;
    config.programName = name;
    config.screenPath = settings.screenPath;
    const char* title = loader ? "GLYMLOAD" : "GLYMORA";
    config.openWindow = [title] { return host::openSdlWindow(title); };
    // A service that cannot go on (the loader with nowhere to install its
    // font, a console that refuses it) ends the program with its message.
    config.cannotGoOn = host::endWithError;
    if (loader) {
        config.stdoutIsConsole = host::stdoutIsVirtualConsole;
        config.clearConsole = host::clearVirtualConsole;
        config.loadConsoleFont = host::loadVirtualConsoleFont;
        config.setConsoleMap = host::setVirtualConsoleMap;
    }
    host::configureSession(std::move(config));
    // The editor makes a font of an outline font at a height it asks for.
    if (!loader) host::setOutlineFontHooks({host::askOutlineHeight, host::tellUser});
    host::resetAdapter(settings.adapter);
    host::pushKeys(script);
    host::installExitHooks();

    int status = programMain(argc, argv);
    host::endOpenConsoleLine();
    // The loader's text screen stays up until the user has seen it.
    if (loader && host::displayRoute() == host::DisplayRoute::window) host::waitForKeyOrClose();
    host::endProgram(status);
}
