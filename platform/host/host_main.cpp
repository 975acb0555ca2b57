// Host start-up: the GLYM_ settings, the emulated adapter, the key script and
// the exit hooks, then the program itself.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/frontend.h"
#include "platform/host/adapter/rom_fonts.h"
#include "platform/host/linux_console/linux_console.h"
#include "platform/host/session/key_script.h"
#include "platform/host/session/session.h"
#include "platform/host/session/settings.h"
#include "platform/program.h"

namespace {

constexpr int settingsErrorStatus = 2;

#ifndef GLYM_VERSION
#define GLYM_VERSION "unknown"
#endif

constexpr char editorHelp[] =
    "Usage: glymora\n"
    "Edits the 256 glyphs of an 8 x 1..16 EGA/VGA text-mode character set, shown\n"
    "in a window as an EGA/VGA screen in mode 10h. Arguments are ignored.\n"
    "\n"
    "Browser:  arrows select a glyph, Enter edits it, Esc quits\n"
    "          F1 F2 F3 load the 8x8, 8x14, 8x16 ROM sets; F4 loads a font file\n"
    "          F5 saves as C source, F6 as a font file, F7 sets the height,\n"
    "          F8 F9 move every glyph up or down\n"
    "Editor:   arrows move, Space toggles, I U D C V H invert, up, down, clear, flip\n"
    "Both:     Ctrl+Z undo, Ctrl+Y redo, Ctrl+C copy, Ctrl+V paste a glyph\n"
    "\n"
    "Environment: GLYM_VIDEO=window|headless, GLYM_ADAPTER=vga|vga-mono|ega|ega-mono|none,\n"
    "  GLYM_KEYS=FILE (a key script), GLYM_SCREEN=FILE.png (the screen at the end),\n"
    "  GLYM_ROM_FONTS=FILE (another adapter's ROM fonts)\n"
    "Exit status: 0 done, 1 no EGA or VGA display, 2 a bad setting, 3 key script used up.\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "See glymora(1).\n";

constexpr char loaderHelp[] =
    "Usage: glymload FILE\n"
    "Installs the font FILE (the editor's font file, or a PSF, BDF, PNG sheet or raw\n"
    "font that glymconv reads) as the text-mode character set: on a Linux virtual\n"
    "console when run on one, else in a window showing an EGA/VGA text screen.\n"
    "A file called --help or --version is reached as ./--help.\n"
    "\n"
    "Environment: GLYM_VIDEO, GLYM_ADAPTER, GLYM_KEYS, GLYM_SCREEN, GLYM_ROM_FONTS as\n"
    "  for glymora(1).\n"
    "Exit status: 0 installed, 1 the file or the display failed, 2 a bad setting.\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "See glymload(1).\n";

// --help and --version, as the only argument; true when one was answered.
bool answeredOption(int argc, char** argv, const char* name, bool loader) {
    if (argc != 2) return false;
    const std::string option = argv[1];
    if (option == "--help") {
        std::fputs(loader ? loaderHelp : editorHelp, stdout);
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
    if (answeredOption(argc, argv, name, loader)) return 0;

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
        config.setConsoleMap = host::setVirtualConsoleMap;
    }
    host::configureSession(std::move(config));
    host::resetAdapter(settings.adapter);
    host::pushKeys(script);
    host::installExitHooks();

    int status = programMain(argc, argv);
    host::endOpenConsoleLine();
    // The loader's text screen stays up until the user has seen it.
    if (loader && host::displayRoute() == host::DisplayRoute::window) host::waitForKeyOrClose();
    host::endProgram(status);
}
