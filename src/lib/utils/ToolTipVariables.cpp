#include "ToolTipVariables.h"

#include <vector>

ToolTipVariables::Map& ToolTipVariables::Values()
{
    static Map values;
    return values;
}

std::list<std::shared_ptr<ToolTipVariables::Listener>>& ToolTipVariables::Listeners()
{
    static std::list<std::shared_ptr<Listener>> listeners;
    return listeners;
}

ToolTipVariables::Subscription& ToolTipVariables::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_listener = std::move(other.m_listener);
    }
    return *this;
}

ToolTipVariables::Subscription::~Subscription()
{
    Reset();
}

void ToolTipVariables::Subscription::Reset()
{
    if (auto listener = m_listener.lock())
        Listeners().remove(listener);
    m_listener.reset();
}

void ToolTipVariables::Publish(const Map& values)
{
    for (const auto& [name, value] : values)
        Values()[name] = value;
    // A listener may subscribe or unsubscribe others while it runs: call over a snapshot and
    // skip the ones that left meanwhile.
    std::vector<std::weak_ptr<Listener>> snapshot(Listeners().begin(), Listeners().end());
    for (const auto& weak : snapshot) {
        if (auto listener = weak.lock())
            (*listener)();
    }
}

const ToolTipVariables::Map& ToolTipVariables::GetAll()
{
    return Values();
}

ToolTipVariables::Subscription ToolTipVariables::Subscribe(Listener listener)
{
    auto shared = std::make_shared<Listener>(std::move(listener));
    Listeners().push_back(shared);
    Subscription subscription;
    subscription.m_listener = shared;
    return subscription;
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
        if (name.empty())
            continue;
        for (std::size_t pos = text.find(name); pos != std::string::npos;
             pos = text.find(name, pos + value.size()))
            text.replace(pos, name.size(), value);
    }
    return text != before;
}
