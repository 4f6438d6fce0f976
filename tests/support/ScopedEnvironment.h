#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace nixer::test {

// Sets an environment variable, or unsets it for nullopt, until the object goes; then puts back
// what was there, also when a failed assertion leaves the test early.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value) : m_name(std::move(name)) {
        if (const char* old = std::getenv(m_name.c_str())) m_saved = old;
        set(value);
    }
    ~ScopedEnvironment() { set(m_saved); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};

}  // namespace nixer::test
