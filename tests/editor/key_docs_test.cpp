// The keys of the browser's and the glyph editor's command tables (their
// help lines, which the key help page shows) against what --help, the
// manual page and the README's key tables say, so that none of them drifts
// from the tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/browser.h"
#include "editor/glyph_editor.h"
#include "platform/program.h"

namespace {

std::string fileText(const std::string& relative) {
    std::ifstream in(std::string(GLYM_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of `text` from the first `from` to the next `to` after it.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    if (start == std::string::npos) return "";
    const size_t end = text.find(to, start + from.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool keyChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+';
}

// `key` stands in `text` as a word of its own (not within "F10" or
// "Shift+arrows").
bool mentions(const std::string& text, const std::string& key) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const bool before = at == 0 || !keyChar(text[at - 1]);
        const size_t end = at + key.size();
        const bool after = end >= text.size() || !keyChar(text[end]);
        if (before && after) return true;
    }
    return false;
}

// Every key named by a table's help lines.
std::vector<std::string> keysOf(const Command* commands, size_t count) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < count; ++i) {
        if (!commands[i].help) continue;
        const std::string line = commands[i].help;
        std::istringstream names(line.substr(0, line.find('\t')));
        for (std::string name; names >> name;) keys.push_back(name);
    }
    return keys;
}

struct Section {
    const char* document;
    std::string browser, editor;
};

TEST(KeyDocs, HelpManualPageAndReadmeNameEveryKeyOfTheTables) {
    const std::string readme = fileText("README.md");
    const std::string manual = fileText("packaging/man/glymora.1");
    const std::string help = programHelp;
    const Section sections[] = {
        {"README.md", between(readme, "Font browser (the selection box", "Glyph editor (the"),
         between(readme, "Glyph editor (the enlarged grid", "Ctrl+U asks")},
        {"glymora.1", between(manual, ".SS Font browser", ".SS Glyph editor"),
         between(manual, ".SS Glyph editor", ".SS Mouse")},
        // --help lists the keys of both once, after the two.
        {"--help", between(help, "Browser:", "Editor:") + between(help, "Both:", "\n\n"),
         between(help, "Editor:", "\n\n")},
    };
    size_t count;
    const Command* browser = browserCommands(&count);
    const std::vector<std::string> browserKeys = keysOf(browser, count);
    const Command* editor = editorCommands(&count);
    const std::vector<std::string> editorKeys = keysOf(editor, count);
    ASSERT_GT(browserKeys.size(), 20u);
    for (const Section& s : sections) {
        SCOPED_TRACE(s.document);
        ASSERT_FALSE(s.browser.empty());
        ASSERT_FALSE(s.editor.empty());
        for (const std::string& key : browserKeys) EXPECT_TRUE(mentions(s.browser, key)) << key;
        for (const std::string& key : editorKeys) EXPECT_TRUE(mentions(s.editor, key)) << key;
    }
}

}  // namespace
