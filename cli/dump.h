// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

class TQxObject;

// Writes the object tree as indented lines: class, Id, flags, name and the
// values each class holds. Texts are written as UTF-8.
void DumpObject(std::ostream& Out, const TQxObject* Obj, int Depth = 0);
