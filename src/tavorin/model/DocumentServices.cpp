/*
 * Holds the active document as a plain pointer, without owning it.
 */
#include "DocumentServices.h"

namespace {
DocumentServices* g_activeDoc = nullptr;
} // namespace

DocumentServices* GetActiveDocServices() { return g_activeDoc; }

void SetActiveDocServices(DocumentServices* doc) { g_activeDoc = doc; }
