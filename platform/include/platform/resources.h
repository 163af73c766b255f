#pragma once
// Read-only access to the packaged text resources (levels, tables, configuration) under
// paths::AssetsDir().
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ark {

class Resources {
  public:
    /// Finds the file for a resource name relative to the assets folder: the name as given,
    /// then with ".txt", then with ".json" ("Levels/27" finds "Levels/27.txt"). Names that
    /// are empty, absolute or lead outside the assets folder are refused with an error;
    /// a name that matches no file logs an error naming it. Returns nullopt in both cases.
    static std::optional<std::filesystem::path> Find(std::string_view path);

    /// Reads the whole resource found by Find, byte for byte.
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace ark
