#pragma once
// Messages that several features show word for word.

namespace ozo::steps {

inline constexpr const char* setShortcutMessage = "Make sure you have set the shorcut.";
inline constexpr const char* unknownErrorMessage = "Unknown Error";

} // namespace ozo::steps
