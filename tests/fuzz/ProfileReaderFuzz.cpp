// Feeds arbitrary bytes to the saved-profile reader and checks what the game relies on: no
// crash, no sanitizer report, no hang, and whatever decodes survives a write and a read again.
#include "GameBase/Util/NrbfPairList.h"
#include "GameBase/Util/NrbfReader.h"
#include "GameBase/Util/NrbfWriter.h"
#include "GameBase/Util/SerializeUtil.h"
#include "Varkoss/Progress/PlayerCodec.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

using namespace GameBase::Util;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckGraph(const NrbfGraph& graph) {
    // Any graph the reader builds can be written (or is refused) and then reads back.
    const auto written = NrbfWriter::Write(graph);
    if (!written.empty()) Require(NrbfReader::Read(written) != nullptr);

    if (const auto player = Varkoss::PlayerCodec::FromGraph(&graph)) {
        const auto again = Varkoss::PlayerCodec::FromStream(Varkoss::PlayerCodec::ToStream(*player));
        Require(again && again->SameValues(*player));
        (void)Varkoss::PlayerCodec::ToJson(*player).dump(); // the dump never throws
    }
    if (const auto pairs = NrbfPairList::FromGraph(&graph)) {
        const auto again = NrbfReader::Read(NrbfWriter::Write(NrbfPairList::ToGraph(*pairs)));
        Require(again && NrbfPairList::FromGraph(again.get()) == pairs);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto graph = NrbfReader::Read(bytes)) CheckGraph(*graph);
    // The same bytes as a saved text and as a complemented file.
    if (const auto graph =
            SerializeUtil::FromText(std::string_view(reinterpret_cast<const char*>(data), size)))
        CheckGraph(*graph);
    if (const auto graph = SerializeUtil::FromBytes(bytes)) CheckGraph(*graph);
    return 0;
}
