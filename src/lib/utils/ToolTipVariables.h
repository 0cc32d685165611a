#pragma once

// Values that tool-tip texts refer to as "$name$". The model publishes them; the windows
// that show tips subscribe and re-expand their texts. Values last for the whole run.
// User-interface thread only.

#include "ListenerList.h"

#include <map>
#include <string>

class ToolTipVariables {
public:
    // Names include their "$" signs; ordered byte by byte, the order in which they are applied.
    using Map = std::map<std::string, std::string>;
    using Listener = ListenerList::Listener;
    using Subscription = ListenerList::Subscription;

    // Adds or replaces each value, then tells every listener.
    static void Publish(const Map& values);
    static const Map& GetAll();
    static Subscription Subscribe(Listener listener);

    // Replaces every occurrence of each name by its value, one name after the other in map
    // order; whether the text changed.
    static bool Expand(std::string& text);
    static bool Expand(std::string& text, const Map& values);

private:
    static Map& Values();
    static ListenerList& Listeners();
};

// The text with the published values in place of their names; whether it changed.
inline bool ExpandTipVariables(std::string& text)
{
    return ToolTipVariables::Expand(text);
}
