/*
 * Keeps a variable's old state in the constructor and puts it back in the destructor, so nested
 * scopes must end in reverse order.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or removes an environment variable for as long as it lives.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : m_name(name)
    {
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentScope()
    {
        if (m_previous)
            setenv(m_name.c_str(), m_previous->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string m_name;
    // Empty when the variable was unset before, which is not the same as set to an empty string.
    std::optional<std::string> m_previous;
};
