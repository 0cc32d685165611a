#pragma once

// The native toolkit is loaded with the application; its functions are found at run time so that the
// tests need no toolkit headers.

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace gui_test {

template <class Fn>
Fn NativeFunction(const char* name)
{
    void* symbol = dlsym(RTLD_DEFAULT, name);
    if (!symbol)
        ADD_FAILURE() << "native function missing: " << name;
    return reinterpret_cast<Fn>(symbol);
}

} // namespace gui_test
