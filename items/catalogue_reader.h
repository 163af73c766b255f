#pragma once
// Readers for the packaged catalogue and settings files (JSON). Both are strict: unknown
// fields, wrong types, unknown names and values that would break the game are refused with
// a message naming the file, the line and the column.
#include "items/item_kind.h"

#include <string>
#include <string_view>
#include <vector>

struct LevelEditorData;

struct CatalogueReadResult {
    std::vector<ItemKind> items;
    std::string error;  ///< empty on success
    explicit operator bool() const { return error.empty(); }
};

/// Reads a catalogue: {"items": [ {entry}, ... ]}, entry i being cell code i. `source` names
/// the file in messages.
CatalogueReadResult ReadCatalogue(std::string_view text, std::string_view source);

/// Reads the economy settings into `into`; fields the file leaves out keep their values.
/// Returns an empty string on success; on failure `into` is left unchanged.
std::string ReadSettings(std::string_view text, std::string_view source, LevelEditorData& into);
