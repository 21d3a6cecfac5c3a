// libFuzzer target for the patch reader: any bytes are read without a crash,
// and a patch that is refused never writes to the target.
#include "tools/ppf/Apply.h"
#include "tools/ppf/PpfFormat.h"
#include "tools/ppf/Target.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ozo::ppf;
    ozo::Result<Patch> patch = readPatch(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!patch)
        return 0;
    std::string original(40000, '\0');
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<char>(i * 7);
    for (bool undo : {false, true}) {
        MemoryTarget target(original);
        ozo::Result<> outcome = undo ? undoPatch(*patch, target) : applyPatch(*patch, target);
        if (!outcome.ok() && (target.writes != 0 || target.bytes != original))
            std::abort();
        if (target.bytes.size() != original.size())
            std::abort();
    }
    return 0;
}
