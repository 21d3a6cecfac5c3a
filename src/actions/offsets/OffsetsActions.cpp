/*
 * Reads Offsets.ini afresh on every request and builds the offsets page address from its text and
 * the map name.
 */
#include "actions/offsets/OffsetsActions.h"

#include "core/OffsetsPage.h"
#include "core/SettingFiles.h"

namespace ozo::offsets {

std::optional<std::string> pageAddress(Platform& platform, const std::string& mapName)
{
    auto text = platform.readFile(platform.applicationFile(settingfiles::offsets));
    // When Offsets.ini cannot be read, the message is shown here and the caller gets no address.
    if (!text) {
        platform.showMessage(offsetsFailureMessage);
        return std::nullopt;
    }
    return offsetsPageAddress(*text, mapName);
}

} // namespace ozo::offsets
