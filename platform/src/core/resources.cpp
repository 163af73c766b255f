#include "platform/resources.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ark {
namespace {

namespace fs = std::filesystem;

// A resource name is refused when, once "a/../b" steps are folded away, it is absolute or
// still climbs out of the assets folder. Names are checked as written rather than resolved
// on disk, so a refusal never depends on which files happen to exist.
bool StaysInside(const fs::path& name) {
    if (name.empty() || name.has_root_path()) return false;
    const fs::path normal = name.lexically_normal();
    if (normal.empty() || normal == ".") return false;
    return *normal.begin() != "..";
}

}  // namespace

std::optional<fs::path> Resources::Find(std::string_view path) {
    const std::string name(path);
    if (name.find('\0') != std::string::npos || !StaysInside(fs::path(name))) {
        log::Error("resource path refused (it must stay inside the assets folder): \"" + name +
                   "\"");
        return std::nullopt;
    }
    const fs::path base = paths::AssetsDir() / fs::path(name).lexically_normal();
    static constexpr std::array<std::string_view, 3> kSuffixes{"", ".txt", ".json"};
    for (std::string_view suffix : kSuffixes) {
        fs::path candidate = base;
        candidate += suffix;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    log::Error("resource not found: \"" + name + "\" (looked for " + base.string() +
               " and its .txt and .json forms)");
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Find(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        log::Error("cannot read resource \"" + std::string(path) + "\" from " + file->string());
        return std::nullopt;
    }
    return text;
}

}  // namespace ark
