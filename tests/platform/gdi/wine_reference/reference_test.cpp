// Our GDI against the system's: every chunk of reference cases must give the digest stored in
// digests.txt, which record_digests.sh made from the same cases drawn under Wine.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "reference_canvas.h"

namespace modlab::wine_reference {
namespace {

using StoredDigests = std::map<std::pair<std::string, int>, std::uint64_t>;

// Checks drawing results by digest. The digest file is read into a map keyed by batch name and
// chunk number, and a parameterised test then draws one batch per run on a fresh canvas and
// compares it chunk by chunk. A digest file that cannot be opened leaves the map empty, so the
// first lookup fails instead of the test passing with nothing compared.
StoredDigests readStoredDigests() {
    std::ifstream file(MODLAB_SOURCE_DIR "/tests/platform/gdi/wine_reference/digests.txt");
    StoredDigests digests;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        int chunk = 0;
        std::uint64_t digest = 0;
        // std::hex comes after the chunk number, so that number is still read as decimal; a line
        // that lacks a field is skipped.
        if (fields >> name >> chunk >> std::hex >> digest) {
            digests[{name, chunk}] = digest;
        }
    }
    return digests;
}

class WineReference : public ::testing::TestWithParam<Batch> {};

TEST_P(WineReference, EveryChunkMatchesTheStoredDigest) {
    static const StoredDigests stored = readStoredDigests();
    const Batch& batch = GetParam();
    Canvas canvas;
    // Counts whole and partial chunks alike: a batch one case larger than chunkSize gets chunk 1
    // for its last case.
    for (int chunk = 0; chunk * chunkSize < batch.count; ++chunk) {
        const auto found = stored.find({batch.name, chunk});
        ASSERT_NE(found, stored.end())
            << "no stored digest for " << batch.name << " chunk " << chunk
            << "; record them with tests/platform/gdi/wine_reference/record_digests.sh";
        EXPECT_EQ(chunkDigest(canvas, batch, chunk), found->second)
            << batch.name << " chunk " << chunk << " differs from Wine's pixels; compare `gdi-reference each "
            << batch.name << "` here and under Wine, then `gdi-reference show " << batch.name << " INDEX`";
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, WineReference, ::testing::ValuesIn(checkedBatches()),
                         [](const ::testing::TestParamInfo<Batch>& batch) {
                             std::string name = batch.param.name;
                             for (char& c : name) {
                                 // Test names in googletest may hold only letters, digits and
                                 // underscores, so hyphens are replaced.
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace modlab::wine_reference
