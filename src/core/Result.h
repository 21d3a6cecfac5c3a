#pragma once
// The outcome of a step that can fail: its value (or nothing, for Result<>)
// on success, otherwise a Failure that says why. Every layer below the
// windows reports failures this way, so that a message can always show the
// reason.
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace ozo {

struct Failure {
    // One line in words a user can read, without a final full stop unless the
    // words are the system's own.
    std::string reason;
    // What kind of failure, for callers that act on it: the system's error
    // number for a failed system call, the companion tools' exit status for
    // a tool step; empty when only the reason matters.
    std::error_code code;
};

// A failure with its reason (and kind).
inline Failure failure(std::string reason, std::error_code code = {})
{
    return Failure{std::move(reason), code};
}

// A Result is [[nodiscard]]: a failure cannot be dropped without a word. A
// caller that has nothing to do with one says so, and why, with
// "static_cast<void>(...); // <why>".
template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only on success.
    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The value, or the fallback on failure.
    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // Why it failed; only on failure.
    const Failure& failure() const { return std::get<1>(m_state); }
    const std::string& reason() const { return failure().reason; }
    std::error_code code() const { return failure().code; }

private:
    std::variant<T, Failure> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure; }
    explicit operator bool() const { return ok(); }

    const Failure& failure() const { return *m_failure; }
    const std::string& reason() const { return m_failure->reason; }
    std::error_code code() const { return m_failure->code; }

private:
    std::optional<Failure> m_failure;
};

} // namespace ozo
