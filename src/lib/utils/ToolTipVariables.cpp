/*
 * Keeps one process-wide map of names and values, merges each published set into it before telling
 * the subscribers, and substitutes the values into texts.
 */
#include "ToolTipVariables.h"

#include <utility>

ToolTipVariables::Map& ToolTipVariables::Values()
{
    static Map values;
    return values;
}

ListenerList& ToolTipVariables::Listeners()
{
    static ListenerList listeners;
    return listeners;
}

void ToolTipVariables::Publish(const Map& values)
{
    for (const auto& [name, value] : values)
        Values()[name] = value;
    Listeners().Notify();
}

const ToolTipVariables::Map& ToolTipVariables::GetAll()
{
    return Values();
}

ToolTipVariables::Subscription ToolTipVariables::Subscribe(Listener listener)
{
    return Listeners().Subscribe(std::move(listener));
}

bool ToolTipVariables::Expand(std::string& text)
{
    return Expand(text, Values());
}

bool ToolTipVariables::Expand(std::string& text, const Map& values)
{
    if (text.find('$') == std::string::npos)
        return false;
    const std::string before = text;
    for (const auto& [name, value] : values) {
        // An empty name would match at every position, and with an empty value the loop below
        // would not end.
        if (name.empty())
            continue;
        // The search resumes behind the inserted value, so a value that contains its own name is
        // not expanded again.
        for (std::size_t pos = text.find(name); pos != std::string::npos;
             pos = text.find(name, pos + value.size()))
            text.replace(pos, name.size(), value);
    }
    return text != before;
}
