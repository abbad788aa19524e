// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TQxStream;

// Registers every streamable class in the program's start-up order. Every
// program and test that reads or writes images calls this once per stream.
void RegisterStreamClasses(TQxStream& Stream);

// Creates the program-wide ObjectStream with every class registered, and
// frees it.
void CreateObjectStream();
void FreeObjectStream();
