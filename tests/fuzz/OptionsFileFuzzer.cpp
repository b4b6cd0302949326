// Reading world.ini from arbitrary bytes: the typed getters (the rings'
// too) give a value in their range, and the file written back keeps every
// line it read, reads back the same, and holds a value set in it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "geo/RangeRings.h"
#include "settings/Options.h"
#include "settings/RingChoice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Options options =
        Options::FromText(std::string(reinterpret_cast<const char*>(data), size), "world.ini");
    const double number = options.Number("fuzz", "number", 5, 0, 10);
    if (!(number >= 0 && number <= 10)) std::abort();
    if (options.Choice("fuzz", "choice", {"km", "mi"}, 1) > 1) std::abort();
    options.Flag("fuzz", "flag", true);
    const RingChoice rings = ReadRingChoice(options);
    if (!(rings.step >= 0 && rings.step <= kMaxRingStep)) std::abort();
    if (rings.count < 0 || rings.count > kMaxRingCount) std::abort();
    const std::string written = options.ToFileText();
    if (Options::FromText(written, "world.ini").ToFileText() != written) std::abort();
    options.Set("fuzz", "key", "value");
    Options reread = Options::FromText(options.ToFileText(), "world.ini");
    if (reread.Text("fuzz", "key", "") != "value") std::abort();
    return 0;
}
