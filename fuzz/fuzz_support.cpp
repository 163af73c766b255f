/*
 * Mutes the log and loads packaged assets for the fuzz targets; Catalogue reads its file through
 * ReadAsset on first use and aborts the process if the reader refuses it.
 */
#include "fuzz/fuzz_support.h"

#include "items/catalogue_reader.h"
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ark::fuzz {

void Quiet() {
    log::SetSink([](log::Level, std::string_view) {});
}

std::string ReadAsset(std::string_view name) {
    std::ifstream in(std::string(ARK_SOURCE_ASSETS) + "/" + std::string(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::vector<ItemKind>& Catalogue() {
    // The initialiser of a local static runs once, so later calls hand out the same vector and the
    // reference stays valid between inputs.
    static const std::vector<ItemKind> items = [] {
        CatalogueReadResult result = ReadCatalogue(ReadAsset("catalogue.json"), "catalogue.json");
        if (!result) {
            // Without the catalogue every level is refused at its first cell and the target
            // would explore nothing.
            std::fprintf(stderr, "fuzz: the shipped catalogue is refused: %s\n",
                         result.error.c_str());
            std::abort();
        }
        return std::move(result.items);
    }();
    return items;
}

}  // namespace ark::fuzz
