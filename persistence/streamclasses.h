// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TQxStream;

// Registers the classes of the persistence core, in start-up order.
void RegisterCoreClasses(TQxStream& Stream);
