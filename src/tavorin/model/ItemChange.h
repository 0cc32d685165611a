#pragma once

#include "CellBase2.h"

#include <string>

class HeaderCellListBase;

// What setting a master item anew changed for whatever counts lessons by the item: nothing (its
// colours, its short name, or a subject's own correction, which the corrections tell of themselves), its
// name alone, or more.
enum class ItemChange { Nothing, Name, More };
ItemChange ItemChangeOf(const CellBase2* before, const CellBase2* after);

// The item a list's OnSet is about as the list holds it now (the cell told is the caller's).
const CellBase2* ListedItemOfSet(const HeaderCellListBase& list, int index, const CellBase2* told);

// Whether some item of the list refers, by a reference or as a member, to an item of the kind by name
// (CellWeakRef::StandsByName) under one of the two names (CellWeakRef::GivenName): a rename between them
// changes what it names.
bool ListNamesByName(const HeaderCellListBase& list, int kind, const std::string& one, const std::string& other);
